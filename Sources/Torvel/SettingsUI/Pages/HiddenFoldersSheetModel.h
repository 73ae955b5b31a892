#pragma once

#include "Torvel/SettingsUI/Pages/StoreSessions.h"
#include "Torvel/SettingsUI/UserSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace torvel {

class L10n;

// The hidden-folders sheet: the stored folder patterns as rows with the cards each hides now, and
// the add and remove actions, which write at once.
class HiddenFoldersSheetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(torvel::UserSettings* settings READ settings WRITE setSettings NOTIFY rowsChanged)
    // {pattern, noAutoApprove, count} per stored pattern, in stored order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The two stored lists as written, empty while absent; the rows are made from them.
    Q_PROPERTY(QString storedHidden READ storedHidden NOTIFY rowsChanged)
    Q_PROPERTY(QString storedExempt READ storedExempt NOTIFY rowsChanged)

public:
    HiddenFoldersSheetModel(StoreSessions store, L10n* l10n, QObject* parent = nullptr);

    UserSettings* settings() const { return bound.data(); }
    void setSettings(UserSettings* settings);
    QVariantList rows() const;
    QString storedHidden() const;
    QString storedExempt() const;

    // Whether "Add" may run for the typed text: something but blanks was typed.
    Q_INVOKABLE bool canAdd(const QString& draft) const;
    Q_INVOKABLE void add(const QString& draft);
    Q_INVOKABLE void remove(const QString& pattern);
    // `language` is the view's language: passing it makes a bound label redraw when it changes.
    Q_INVOKABLE QString text(const QString& key, const QString& language = QString()) const;

    // The store's sessions or pins changed: the counts are read again.
    void sessionsChanged() { Q_EMIT rowsChanged(); }

Q_SIGNALS:
    void rowsChanged();

private:
    StoreSessions store;
    L10n* l10n = nullptr;
    QPointer<UserSettings> bound;
    QMetaObject::Connection following;
};

} // namespace torvel
