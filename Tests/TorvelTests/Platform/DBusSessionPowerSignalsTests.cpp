#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "Torvel/Platform/DBusSessionPowerSignals.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace torvel {

namespace {

// logind's manager as far as the listener asks it: this session's object.
class StandInManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public Q_SLOTS:
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c7")); }
    QDBusObjectPath GetSession(const QString&) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/c7")); }
};

// The session as far as the listener reads it: the bus answers its properties' Get itself.
class StandInSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)

public:
    // Being true from the beginning, the hint yields a first "lock" before any signal is sent.
    bool lockedHint() const { return true; }
};

// A private bus for both the system's and the session's services, with stand-ins that send signals.
struct PrivateBus {
    QProcess daemon;
    QString address;

    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) return false;
        // Without forking, the daemon stays this process's child and the destructor can end it.
        // The printed address is the only way to learn where it listens.
        daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // Waiting for output matters as well as waiting for the start: the line read below would
        // otherwise be empty.
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // Set before the listener starts, because the addresses are looked up when a standard bus
        // connection is opened.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        // Keeps the session id of the desktop that runs the tests out of the code under test.
        qunsetenv("XDG_SESSION_ID");
        return !address.isEmpty();
    }
    ~PrivateBus() {
        daemon.terminate();
        daemon.waitForFinished(2000);
    }
};

void emitSignal(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name, QVariantList arguments) {
    QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
    message.setArguments(arguments);
    bus.send(message);
}

} // namespace

// One real bus: logind's sleep, this session's lock and the screensaver arrive, each a turn later.
TEST(DBusSessionPowerSignals, followsLogindAndTheScreensaverOnTheBus) {
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << "dbus-daemon is installed by scripts/install-deps";
    QDBusConnection services = QDBusConnection::connectToBus(bus.address, QStringLiteral("stand-in services"));
    ASSERT_TRUE(services.isConnected());
    StandInManager manager;
    StandInSession loginSession;
    ASSERT_TRUE(services.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(services.registerObject(QStringLiteral("/org/freedesktop/login1/session/c7"), &loginSession,
                                        QDBusConnection::ExportAllProperties));
    // The names are claimed after the objects are registered, so whoever finds the name finds the
    // objects too.
    ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(services.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    // Declared before the listener, so it is destroyed after it; the handlers hold it by
    // reference.
    std::vector<std::string> heard;
    DBusSessionPowerSignals listener;
    const SessionPowerSignals::Handlers handlers{
        .sleeping = [&](bool asleep) { heard.push_back(asleep ? "sleep" : "wake"); },
        .locked = [&](bool locked) { heard.push_back(locked ? "lock" : "unlock"); },
        .screenSaver = [&](bool running) { heard.push_back(running ? "saver" : "saver off"); },
    };
    listener.start(handlers);
    // A second start must not subscribe again. If it did, words would appear twice in the
    // comparisons below.
    listener.start(handlers);
    // The session's LockedHint is read once it is found.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return !heard.empty(); }, 5));
    EXPECT_EQ(heard, (std::vector<std::string>{"lock"}));

    const QString session = QStringLiteral("/org/freedesktop/login1/session/c7");
    emitSignal(services, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForSleep"), {true});
    emitSignal(services, session, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Unlock"), {});
    emitSignal(services, QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
               QStringLiteral("ActiveChanged"), {true});
    // The arguments are the interface, the changed values and the list of invalidated names. With
    // LockedHint true this gives a second "lock" after the "unlock".
    emitSignal(services, session, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
               {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("LockedHint"), true}}, QStringList()});
    emitSignal(services, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
               QStringLiteral("PrepareForSleep"), {false});
    // Six is the first "lock" plus one word for each of the five signals.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return heard.size() >= 6; }, 5));
    // Leaves a moment for surplus words to arrive, since the wait above ends at the sixth.
    testing::runEventLoopFor(0.1);
    // The screensaver speaks on the session bus, whose messages keep no order with the system bus's.
    const auto saver = std::find(heard.begin(), heard.end(), "saver");
    ASSERT_NE(saver, heard.end());
    // Removes a single "saver", so a duplicate would remain and fail the comparison.
    heard.erase(saver);
    EXPECT_EQ(heard, (std::vector<std::string>{"lock", "sleep", "unlock", "lock", "wake"}))
        << "each subscription once, whatever the second start";
}

} // namespace torvel

#include "DBusSessionPowerSignalsTests.moc"
