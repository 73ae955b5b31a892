/*
 * Starts bridge runs against a listening hook server and answers their permission requests by
 * clicking buttons on offscreen session cards. A bridge's request becomes an entry in the store's
 * permissions, the card with the same session id shows it, and the clicked answer goes back to the
 * bridge, which prints it and exits. Progress depends on the event loop, so a test has to run it
 * before checking a result.
 */
#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;
using testing::ViewHost;

// Two agents wait on their permissions through the real bridge; the real hook server, store and
// card views share the test's event loop.
class SessionCardWithBridge : public testing::ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        std::filesystem::create_directories(environment.file("config"));
        // The host callback returns an empty list, so no remote host takes part.
        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    std::unique_ptr<ViewHost> show(const std::string& id) {
        // The view gets a raw pointer, so the fixture has to keep the model alive. Holding it by
        // unique_ptr keeps its address fixed when a second card makes the vector grow.
        models.push_back(std::make_unique<SessionCardModel>(store.appState(), id, SessionCardPresentation::Placement{}));
        return std::make_unique<ViewHost>(QStringLiteral("Card/SessionCard.qml"),
                                          QVariantMap{{"model", QVariant::fromValue(models.back().get())}}, QSize());
    }

    // The JSON is joined without escaping, so neither argument may contain a quote or a backslash.
    static std::string ask(const std::string& session, const std::string& command) {
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + session +
               R"(","tool_name":"Bash","tool_input":{"command":")" + command + R"("}})";
    }

    HookServerTestEnvironment environment;
    testing::OwnedStore owned = testing::makeStore();
    // Bound to the store that owned holds, so owned has to be declared first. The server and
    // models come later and are therefore destroyed before the store.
    StoreCore& store = *owned;
    std::unique_ptr<HookServer> server;
    std::vector<std::unique_ptr<SessionCardModel>> models;
};

TEST_F(SessionCardWithBridge, theHeadCardsDenyAnswersItsBridgeWhileTheNextCardWaitsItsTurn) {
    BridgeRun first(environment.bridgeEnvironment(), ask("first", "make deploy"));
    // Waiting for the first request before starting the second bridge fixes the queue order;
    // otherwise either one could become the head.
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    BridgeRun second(environment.bridgeEnvironment(), ask("second", "rm -rf build"));
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 2; }, 10));
    const auto head = show("first");
    const auto behind = show("second");

    QQuickItem* behindDeny = behind->item("approvalDeny");
    ASSERT_TRUE(behindDeny);
    EXPECT_FALSE(behindDeny->isEnabled());
    behind->click(behindDeny);
    // Calls the action directly as well, so the check covers more than the routing of the mouse
    // click.
    QMetaObject::invokeMethod(behindDeny, "activate");
    // There is no event to wait for when nothing should happen, so the loop simply runs a while to
    // give a wrong answer time to arrive.
    runEventLoopFor(0.3);
    EXPECT_EQ(store.permissions().size(), 2u) << "the card behind the head is inert";
    EXPECT_FALSE(first.poll());
    EXPECT_FALSE(second.poll());

    QQuickItem* headDeny = head->item("approvalDeny");
    ASSERT_TRUE(headDeny);
    head->click(headDeny);
    ASSERT_TRUE(runEventLoopUntil([&] { return first.poll(); }, 10));
    EXPECT_EQ(first.printed, StatusReplies::deny());
    EXPECT_EQ(first.exitStatus, 0);
    EXPECT_FALSE(second.poll()) << "only the answered agent goes on";

    behind->settle();
    EXPECT_TRUE(behindDeny->isEnabled()) << "the next card now heads the queue";
    // The total is 1 because the first request has left the queue.
    EXPECT_EQ(testing::textOf(behind->item("approvalQueueLabel")), QStringLiteral("Approval 1/1: Bash"));
    behind->click(behind->item("approvalAllowOnce"));
    ASSERT_TRUE(runEventLoopUntil([&] { return second.poll(); }, 10));
    EXPECT_EQ(second.printed, StatusReplies::allow());
    EXPECT_EQ(second.exitStatus, 0);
    EXPECT_TRUE(store.permissions().empty());
    behind->settle();
    EXPECT_EQ(behind->item("approvalRows"), nullptr) << "the answered card drops its approval rows";
}

} // namespace
} // namespace torvel

#endif
