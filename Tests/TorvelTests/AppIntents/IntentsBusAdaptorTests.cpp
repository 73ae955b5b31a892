/*
 * Exercises the intents service over a real D-Bus daemon private to each test. Two named
 * connections join that bus: the adaptor serves on one and the helper calls from the other, both
 * within the same thread, so replies arrive only while the event loop is turned. The host reaches
 * the app's store through a pointer that a test may set, and it holds calls back until it is told
 * that the launch has finished. One test covers that wait; the other follows session ids from
 * listing to lookup and to a refused jump.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/AppIntents/IntentsBusAdaptor.h"

#include "Support/EventLoop.h"
#include "Support/PrivateSessionBus.h"
#include "Support/TemporaryFolder.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <gtest/gtest.h>

#include <regex>

namespace torvel {
namespace {

// A vault that returns a default read and refuses each write, so a key made during a test is not
// kept anywhere outside the holder.
class NoVault final : public IntentKeyVault {
public:
    Read read() override { return {}; }
    bool write(const Bytes&) override { return false; }
};

class IntentsBusAdaptorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the daemon must be up before either connection is made, and the
        // adaptor needs a live service connection to start on.
        ASSERT_TRUE(daemon.isReady());
        service = QDBusConnection::connectToBus(QString::fromStdString(daemon.address()), "intents-test-service");
        client = QDBusConnection::connectToBus(QString::fromStdString(daemon.address()), "intents-test-client");
        ASSERT_TRUE(service.isConnected() && client.isConnected());
        adaptor = IntentsBusAdaptor::start(service, IntentRuns(host, keys));
        ASSERT_TRUE(adaptor);
    }
    void TearDown() override {
        // The adaptor goes before the connection it serves on. The names are then released because
        // Qt hands back an existing connection for a name already in use, and the next test would
        // otherwise be tied to this test's daemon.
        adaptor.reset();
        QDBusConnection::disconnectFromBus("intents-test-service");
        QDBusConnection::disconnectFromBus("intents-test-client");
    }

    // Sends the call and turns the event loop until the reply is in; none while it waits.
    std::optional<QDBusMessage> call(const QString& method, const QVariantList& arguments = {}, double seconds = 10) {
        QDBusMessage message = QDBusMessage::createMethodCall(IntentsBusAdaptor::serviceName,
                                                              IntentsBusAdaptor::objectPath,
                                                              IntentsBusAdaptor::interfaceName, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(client.asyncCall(message));
        // A blocking call would stall here, since the adaptor answers from this same thread. A
        // timeout gives no value, while a D-Bus error still comes back as a message whose type or
        // error name the test must check.
        if (!testing::runEventLoopUntil([&] { return watcher.isFinished(); }, seconds)) return std::nullopt;
        return watcher.reply();
    }

    testing::TemporaryFolder folder{"torvel-intents-bus"};
    // Declared after the folder because it lives inside it; members are destroyed in reverse, so
    // the daemon goes first.
    testing::PrivateSessionBus daemon{folder.path() + "/bus"};
    // Only placeholders until SetUp assigns them, as QDBusConnection has no default constructor.
    QDBusConnection service{QString()};
    QDBusConnection client{QString()};
    AppState* store = nullptr;
    // The closure reads the pointer when it is called, so a test can set the store after the host
    // is built. Left null, it stands for an app without a store.
    AppIntentsHost host{[this] { return store; }};
    IntentKeyHolder keys{[] { return std::make_unique<NoVault>(); }};
    std::unique_ptr<IntentsBusAdaptor> adaptor;
};

TEST_F(IntentsBusAdaptorTest, aCallDuringTheLaunchWaitsAndFindsNoStoreNotReady) {
    QDBusMessage message = QDBusMessage::createMethodCall(IntentsBusAdaptor::serviceName, IntentsBusAdaptor::objectPath,
                                                          IntentsBusAdaptor::interfaceName, "CountAgents");
    message.setArguments({QString()});
    QDBusPendingCallWatcher watcher(client.asyncCall(message));
    // Turns the loop long enough for the call to travel to the adaptor. Without this the
    // unfinished watcher would say nothing about the wait.
    testing::runEventLoopFor(0.3);
    EXPECT_FALSE(watcher.isFinished()) << "the launch has not finished";
    host.launchFinished();
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return watcher.isFinished(); }, 10));
    EXPECT_EQ(watcher.reply().errorName().toStdString(), IntentsBusAdaptor::notReadyError);
    EXPECT_EQ(watcher.reply().errorMessage().toStdString(), "Skerrow is still starting. Try again in a moment.");

    const auto later = call("GetAgentSessions", {QString()});
    ASSERT_TRUE(later);
    EXPECT_EQ(later->errorName().toStdString(), IntentsBusAdaptor::notReadyError) << "at once after the launch";
}

TEST_F(IntentsBusAdaptorTest, countsListsAndResolvesTheFeedsSessions) {
    testing::AppStateTestStore fixture;
    store = &fixture.appState();
    host.launchFinished();

    // An empty panel lists nothing and makes no key.
    const auto empty = call("SuggestedEntities");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(qdbus_cast<QList<QVariantMap>>(empty->arguments().at(0)).isEmpty());
    // An id that no session holds still yields one entity, and answering it must not create the
    // secret either, as the next check shows.
    const auto placeholder = call("Entities", {QStringList{"s1.AAAAAAAAAAAAAAAAAAAAAA"}});
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(qdbus_cast<QList<QVariantMap>>(placeholder->arguments().at(0)).size(), 1);
    EXPECT_FALSE(keys.hasSecret());

    SessionSnapshot& asking = fixture.addCard("asking");
    asking.source = "claude";
    asking.cwd = "/work/asking";
    asking.status = AgentActivity::needsInput;
    SessionSnapshot& working = fixture.addCard("working");
    working.source = "codex";
    working.cwd = "/work/working";
    working.status = AgentActivity::working;
    fixture.store->refreshDerivedState(fixture.now);

    // State names are case-sensitive: this spelling is refused, while "needsYou" is accepted
    // further down.
    const auto invalid = call("CountAgents", {QString("needsyou")});
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->errorName(), QDBusError::errorString(QDBusError::InvalidArgs));

    const auto counted = call("CountAgents", {QString()});
    ASSERT_TRUE(counted);
    ASSERT_EQ(counted->type(), QDBusMessage::ReplyMessage) << counted->errorMessage().toStdString();
    // The reply is a 64-bit count, a sentence and an array of name and count pairs. With no state
    // given, the count is of agents that need the user: 1 here, although two sessions exist.
    EXPECT_EQ(counted->signature(), "xsa(sx)");
    EXPECT_EQ(counted->arguments().at(0).toLongLong(), 1);
    EXPECT_EQ(counted->arguments().at(1).toString(), "1 agent needs you");

    const auto listed = call("GetAgentSessions", {QString()});
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->type(), QDBusMessage::ReplyMessage) << listed->errorMessage().toStdString();
    EXPECT_EQ(listed->signature(), "aa{sv}");
    const QList<QVariantMap> sessions = qdbus_cast<QList<QVariantMap>>(listed->arguments().at(0));
    ASSERT_EQ(sessions.size(), 2);
    const std::regex shape("^s1\\.[A-Za-z0-9_-]{22}$");
    for (const QVariantMap& session : sessions) {
        EXPECT_TRUE(std::regex_match(session.value("id").toString().toStdString(), shape));
        EXPECT_FALSE(session.value("isEnded").toBool());
        EXPECT_FALSE(session.contains("name")) << "names stay in the app unless shared";
        EXPECT_FALSE(session.contains("folder"));
        EXPECT_TRUE(session.contains("since"));
    }
    EXPECT_EQ(sessions.front().value("agent").toString(), "Claude") << "the needs-you zone leads";
    EXPECT_EQ(sessions.front().value("state").toString(), "needsYou");

    // The names setting is read afresh on every call.
    const auto frontFolder = [&] {
        const auto answer = call("GetAgentSessions", {QString("needsYou")});
        if (!answer || answer->type() != QDBusMessage::ReplyMessage) return QVariant();
        const QList<QVariantMap> found = qdbus_cast<QList<QVariantMap>>(answer->arguments().at(0));
        return found.isEmpty() ? QVariant() : found.front().value("folder");
    };
    fixture.environment.settings->set(true, IntentRuns::showsNamesKey);
    EXPECT_EQ(frontFolder().toString(), "asking");
    fixture.environment.settings->set(false, IntentRuns::showsNamesKey);
    EXPECT_FALSE(frontFolder().isValid());

    // The asking card leads the list of two, so the last entry is the working one, whose title is
    // expected to be Codex.
    const QString known = sessions.back().value("id").toString();
    // Answers keep the order of the request. The unknown id is not dropped: it holds its place as
    // an ended entity, so a caller can match results to ids by position.
    const auto resolved = call("Entities", {QStringList{"s1.AAAAAAAAAAAAAAAAAAAAAA", known}});
    ASSERT_TRUE(resolved);
    const QList<QVariantMap> entities = qdbus_cast<QList<QVariantMap>>(resolved->arguments().at(0));
    ASSERT_EQ(entities.size(), 2);
    EXPECT_TRUE(entities[0].value("isEnded").toBool());
    EXPECT_EQ(entities[0].value("title").toString(), "That session has ended");
    EXPECT_EQ(entities[1].value("id").toString(), known);
    EXPECT_EQ(entities[1].value("title").toString(), "Codex");

    // The same unknown id that a lookup describes as ended is an error when asked to open, with
    // the sentence carried as the error's message.
    const auto gone = call("GoToAgentSession", {QString("s1.AAAAAAAAAAAAAAAAAAAAAA")});
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->errorName().toStdString(), IntentsBusAdaptor::messageError);
    EXPECT_EQ(gone->errorMessage(), "That session has ended");
}

} // namespace
} // namespace torvel
