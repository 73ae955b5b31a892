/*
 * Checks, on a private bus daemon, that a name can be claimed by one connection only and that the
 * user behind a call can be told. Two connections in the same process play the service and the
 * caller: the first claims the name and exports a probe, the second calls it, and the probe
 * records what senderUser answers.
 */
#include "Torvel/Platform/SessionBus.h"

#include "Support/PrivateSessionBus.h"
#include "Support/TemporaryFolder.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>

#include <gtest/gtest.h>

#include <unistd.h>

namespace torvel {
namespace {

// QDBusContext gives a slot the message that called it, and only while a call over the bus is
// being handled.
class SenderProbe : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "es.mirelund.skerrow.Test1")

public:
    explicit SenderProbe(QDBusConnection bus) : bus(std::move(bus)) {}
    std::optional<uid_t> seen;

public Q_SLOTS:
    void Touch() { seen = SessionBus::senderUser(bus, message()); }

private:
    QDBusConnection bus;
};

TEST(SessionBus, claimsANameOnceAndTellsTheCallersUser) {
    testing::TemporaryFolder folder("torvel-bus");
    testing::PrivateSessionBus daemon(folder.path());
    ASSERT_TRUE(daemon.isReady());
    const QString address = QString::fromStdString(daemon.address());
    QDBusConnection first = QDBusConnection::connectToBus(address, "session-bus-test-first");
    QDBusConnection second = QDBusConnection::connectToBus(address, "session-bus-test-second");
    ASSERT_TRUE(first.isConnected() && second.isConnected());

    EXPECT_EQ(SessionBus::claimName(first, "es.mirelund.skerrow.Test"), SessionBus::NameClaim::claimed);
    EXPECT_EQ(SessionBus::claimName(second, "es.mirelund.skerrow.Test"), SessionBus::NameClaim::taken);
    // Nothing listens at this path, so the connection is never made; that must be told apart from
    // a name somebody else holds.
    const QDBusConnection dead = QDBusConnection::connectToBus(QString("unix:path=") + folder.path().c_str() + "/none",
                                                               "session-bus-test-dead");
    EXPECT_EQ(SessionBus::claimName(dead, "es.mirelund.skerrow.Test"), SessionBus::NameClaim::unavailable);

    SenderProbe probe(first);
    ASSERT_TRUE(first.registerObject("/probe", &probe, QDBusConnection::ExportAllSlots));
    // The call is addressed by the name claimed above, so it reaches the first connection.
    const QDBusMessage reply = second.call(
        QDBusMessage::createMethodCall("es.mirelund.skerrow.Test", "/probe", "es.mirelund.skerrow.Test1", "Touch"),
        QDBus::BlockWithGui);  // the answering object lives on this thread
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The caller is this very process, so its user is the expected one.
    EXPECT_EQ(probe.seen, ::getuid());
    // A message that did not come over the bus has no sender to look up.
    EXPECT_EQ(SessionBus::senderUser(first, QDBusMessage()), std::nullopt);

    // Qt keeps named connections open until they are disconnected by name, even after the local
    // copies are gone.
    QDBusConnection::disconnectFromBus("session-bus-test-first");
    QDBusConnection::disconnectFromBus("session-bus-test-second");
    QDBusConnection::disconnectFromBus("session-bus-test-dead");
}

} // namespace
} // namespace torvel

#include "SessionBusTests.moc"
