#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <set>

// moc reads this header as C++17 and cannot parse the comparison headers the identifier brings in.
#ifndef Q_MOC_RUN
#include "Torvel/Store/Popovers/PanelPopover.h"
#include "TorvelCore/Support/UUID.h"
#endif

namespace torvel {

class Popovers;

// The usage area's open popovers by owner id, mirrored into the store as `usage(owner)` popovers
// so the island stays open while the pointer is on one. It ranks nothing: it registers what the
// controls report and lets all of them go at once, renewing the reset token the controls watch.
// One per panel root view and per session list; the store is held weakly. Main thread only.
class UsageInteractionCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString resetID READ resetIDText NOTIFY resetIDChanged)

public:
    // Where the reports go: the store, and its two popover calls.
    struct Link {
        QPointer<QObject> store;
        std::function<void(const PanelPopover&)> didOpen;
        std::function<void(const PanelPopover&)> didClose;
    };

    explicit UsageInteractionCoordinator(QObject* parent = nullptr);

    // Linking the store already linked does nothing; another store first hears every owner close.
    // The store's popovers are called only while `store`, their owner, stands.
    void connect(Popovers& popovers, QObject& store);
    void connect(Link link);
    void synchronize(const UUID& owner, bool open);
    void release(const UUID& owner);
    Q_INVOKABLE void releaseAll();

    const UUID& resetID() const { return resetToken; }
    const std::set<UUID>& owners() const { return openOwners; }

    // The views' forms, with owner ids as text.
    Q_INVOKABLE QString newOwner() const;
    Q_INVOKABLE void synchronize(const QString& owner, bool open);
    Q_INVOKABLE void release(const QString& owner);
    QString resetIDText() const { return QString::fromStdString(resetToken.uuidString()); }

Q_SIGNALS:
    void resetIDChanged();

private:
    void reportClosed(const UUID& owner) const;

    Link link;
    std::set<UUID> openOwners;
    UUID resetToken = UUID::random();
};

} // namespace torvel
