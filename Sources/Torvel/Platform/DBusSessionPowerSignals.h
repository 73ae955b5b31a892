#pragma once

#include "Torvel/Platform/SessionPowerSignals.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace torvel {

// Sleep and lock from logind on the system bus (the manager's `PrepareForSleep`, and this login
// session's `Lock`, `Unlock` and `LockedHint`), the screensaver's `ActiveChanged` on the session bus.
// The buses come from DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS where set. Main thread.
class DBusSessionPowerSignals final : public QObject, public SessionPowerSignals {
    Q_OBJECT

public:
    explicit DBusSessionPowerSignals(QObject* parent = nullptr);

    void start(Handlers handlers) override;
    bool started() const { return startedValue; }

private Q_SLOTS:
    void prepareForSleep(bool asleep);
    void sessionLocked();
    void sessionUnlocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);

private:
    void followSession(const QString& path);
    void readLockedHint(const QString& path);
    // The flag changes a turn later, outside the bus's delivery.
    void deliver(std::function<void()> work);

    Handlers handlers;
    bool startedValue = false;
};

} // namespace torvel
