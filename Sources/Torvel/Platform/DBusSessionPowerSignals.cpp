/*
 * Turns D-Bus signals about sleep, session lock and the screensaver into calls on the handlers
 * given to start. start subscribes to logind's sleep signal and asks which login session this is;
 * followSession then subscribes to that session's lock signals and reads its present lock state.
 * The signal slots pass their news through deliver, which queues it for a later turn of the event
 * loop, while the answer about the present state calls its handler directly. The screensaver comes
 * over the session bus and works without the system bus.
 */
#include "Torvel/Platform/DBusSessionPowerSignals.h"

#include "TorvelCore/Log/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMetaObject>
#include <QPointer>

#include <unistd.h>

namespace torvel {

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

const Log& log() {
    static const Log logger("SessionPowerSignals");
    return logger;
}

// A pending call whose answer comes back to `context` on the main thread, if it still exists.
template <typename Answer>
void whenAnswered(const QDBusPendingCall& call, QObject* context, Answer answer) {
    // A child of the context, so destroying the context also destroys the watcher and the answer
    // is not run on a dead object.
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, answer](QDBusPendingCallWatcher*) {
        answer(*watcher);
        // Deleted later because the watcher is still emitting the signal that led here.
        watcher->deleteLater();
    });
}

} // namespace

DBusSessionPowerSignals::DBusSessionPowerSignals(QObject* parent) : QObject(parent) {}

void DBusSessionPowerSignals::deliver(std::function<void()> work) {
    // With this object as the context, Qt drops the queued call if the object is destroyed first,
    // so the captured pointer is valid whenever the work runs.
    QMetaObject::invokeMethod(
        this, [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

void DBusSessionPowerSignals::start(Handlers given) {
    // A second start is ignored along with its handlers; connecting again would deliver each
    // signal twice.
    if (startedValue) return;
    startedValue = true;
    handlers = std::move(given);

    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(login1, managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
        // This login session: by its id where the session says it, else by the process.
        const QByteArray id = qgetenv("XDG_SESSION_ID");
        QDBusMessage ask = id.isEmpty()
                               ? QDBusMessage::createMethodCall(login1, managerPath, managerInterface, QStringLiteral("GetSessionByPID"))
                               : QDBusMessage::createMethodCall(login1, managerPath, managerInterface, QStringLiteral("GetSession"));
        // The argument's D-Bus type must fit the method chosen above: an unsigned 32-bit number
        // for the process, a string for the id.
        ask << (id.isEmpty() ? QVariant::fromValue(static_cast<uint>(::getpid())) : QVariant(QString::fromUtf8(id)));
        // start does not wait for the answer. Silence for 5000 ms arrives as an error and takes
        // the same branch as a refusal.
        whenAnswered(system.asyncCall(ask, 5000), this, [this](QDBusPendingCallWatcher& answered) {
            const QDBusPendingReply<QDBusObjectPath> reply = answered;
            if (reply.isError()) {
                log().info("🔒 no login session to follow reason=" + reply.error().name().toStdString());
                return;
            }
            followSession(reply.value().path());
        });
    } else {
        log().info("🔌 no system bus: sleep and lock are not followed");
    }

    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // Any sender on either of the screensaver's paths.
        session.connect(QString(), QString(), screenSaverInterface, QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActiveChanged(bool)));
    }
}

void DBusSessionPowerSignals::followSession(const QString& path) {
    QDBusConnection system = QDBusConnection::systemBus();
    system.connect(login1, path, sessionInterface, QStringLiteral("Lock"), this, SLOT(sessionLocked()));
    system.connect(login1, path, sessionInterface, QStringLiteral("Unlock"), this, SLOT(sessionUnlocked()));
    system.connect(login1, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                   SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    // Read after subscribing: a session that was already locked sends no signal for it, and a
    // change made between a read and a later subscription would be lost.
    readLockedHint(path);
}

void DBusSessionPowerSignals::readLockedHint(const QString& path) {
    QDBusMessage get = QDBusMessage::createMethodCall(login1, path, propertiesInterface, QStringLiteral("Get"));
    get << sessionInterface << QStringLiteral("LockedHint");
    whenAnswered(QDBusConnection::systemBus().asyncCall(get, 5000), this, [this](QDBusPendingCallWatcher& answered) {
        const QDBusPendingReply<QDBusVariant> reply = answered;
        if (reply.isError()) return;
        const QVariant hint = reply.value().variant();
        // Only a session that is already locked is reported. An unlocked one, or a failed read,
        // leaves the handler uncalled.
        if (hint.typeId() == QMetaType::Bool && hint.toBool() && handlers.locked) handlers.locked(true);
    });
}

void DBusSessionPowerSignals::prepareForSleep(bool asleep) {
    deliver([this, asleep] {
        if (handlers.sleeping) handlers.sleeping(asleep);
    });
}

// One lock can be reported both here and through LockedHint, so the handler may hear the same
// value twice in a row.
void DBusSessionPowerSignals::sessionLocked() {
    deliver([this] {
        if (handlers.locked) handlers.locked(true);
    });
}

void DBusSessionPowerSignals::sessionUnlocked() {
    deliver([this] {
        if (handlers.locked) handlers.locked(false);
    });
}

void DBusSessionPowerSignals::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                       const QStringList&) {
    // The signal is sent for any interface of the session's object, and LockedHint belongs to this
    // one.
    if (interface != sessionInterface) return;
    const auto hint = changed.find(QStringLiteral("LockedHint"));
    // The map holds just the properties that changed, so a missing hint means no news about the
    // lock. A value of another type is skipped, not read as unlocked.
    if (hint == changed.end() || hint->typeId() != QMetaType::Bool) return;
    // Taken by value now, because the map behind the reference may be gone when the queued work
    // runs.
    const bool locked = hint->toBool();
    deliver([this, locked] {
        if (handlers.locked) handlers.locked(locked);
    });
}

void DBusSessionPowerSignals::screenSaverActiveChanged(bool active) {
    deliver([this, active] {
        if (handlers.screenSaver) handlers.screenSaver(active);
    });
}

} // namespace torvel
