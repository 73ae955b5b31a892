#pragma once

#include "TorvelCore/UsagePanel/UsageDetailsKey.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The one open usage details drawer of the app, or none. Every view that opens, closes or places a
// drawer goes through the shared centre; a change is announced only when the open drawer changes.
// Main thread only.
class UsageDetailsCenter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString openAccountID READ openAccountID NOTIFY openChanged)
    // "fiveHour" or "week"; empty while closed.
    Q_PROPERTY(QString openWindow READ openWindow NOTIFY openChanged)

public:
    explicit UsageDetailsCenter(QObject* parent = nullptr);

    static UsageDetailsCenter& shared();

    const std::optional<UsageDetailsKey>& open() const { return openKey; }
    void setOpen(std::optional<UsageDetailsKey> key);
    void toggle(const UsageDetailsKey& key);
    void reconcile(const std::vector<std::string>& keeping);

    bool isOpen() const { return openKey.has_value(); }
    QString openAccountID() const;
    QString openWindow() const;
    // The views' forms: a window by its raw value.
    Q_INVOKABLE void toggle(const QString& accountID, const QString& window);
    Q_INVOKABLE void reconcile(const QStringList& keeping);
    // Closing a closed drawer announces nothing.
    Q_INVOKABLE void close();
    Q_INVOKABLE bool isOpenFor(const QString& accountID, const QString& window) const;

Q_SIGNALS:
    void openChanged();

private:
    std::optional<UsageDetailsKey> openKey;
};

} // namespace torvel
