/*
 * Runs the bridge program as a child process against a HookServer living in the test process, and
 * checks what the bridge prints, how it exits and what reaches the recording intake. Each test
 * starts a bridge with a payload and then waits by running the event loop, so that server and
 * bridge can both make progress, where a plain blocking wait would hold up the loop. The tests are
 * built only where TORVEL_BRIDGE_BINARY is defined.
 */
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Support/BridgeRun.h"
#include "TorvelTests/HookServer/RecordingHookIntake.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::RecordingHookIntake;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

class HookServerBridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        server = std::make_unique<HookServer>(intake, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    // Polls the bridge from within the event loop until it has ended; false means that time ran
    // out. exitStatus and printed are read after this has returned true.
    bool finishes(BridgeRun& bridge, double seconds = 10) {
        return runEventLoopUntil([&] { return bridge.poll(); }, seconds);
    }

    HookServerTestEnvironment environment;
    // Members are destroyed in reverse order: the server goes first, while the intake it was given
    // and the environment still exist.
    RecordingHookIntake intake;
    std::unique_ptr<HookServer> server;
};

TEST_F(HookServerBridge, autoApprovedToolIsAnsweredAtOnce) {
    environment.settings->set("Read", "autoApproveTools");
    BridgeRun bridge(environment.bridgeEnvironment(),
                     R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Read","cwd":"/w"})");
    ASSERT_TRUE(bridge.started());
    ASSERT_TRUE(finishes(bridge));
    EXPECT_EQ(bridge.exitStatus, 0);
    EXPECT_EQ(bridge.printed, StatusReplies::allow());
    EXPECT_TRUE(intake.asks.empty());
}

TEST_F(HookServerBridge, heldPermissionIsPrintedWhenTheStoreAnswers) {
    BridgeRun bridge(environment.bridgeEnvironment(),
                     R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Bash",)"
                     R"("tool_input":{"command":"make"}})");
    ASSERT_TRUE(bridge.started());
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.asks.size() == 1; }, 10));
    // Waiting on after the ask has arrived gives an early reply time to show itself; without it
    // the next check could pass too soon.
    runEventLoopFor(0.3);
    EXPECT_FALSE(bridge.poll()) << "the bridge waits for the user";
    EXPECT_EQ(intake.asks[0].event.rawJSON.value("tool_input", JSON::object()).value("command", ""), "make");

    const std::string body =
        R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny","message":"no"}}})";
    intake.asks[0].slot.send(body);
    ASSERT_TRUE(finishes(bridge));
    EXPECT_EQ(bridge.exitStatus, 0);
    EXPECT_EQ(bridge.printed, body);
    EXPECT_TRUE(intake.disconnects.empty());
}

TEST_F(HookServerBridge, killedBridgeWithdrawsItsAsk) {
    BridgeRun bridge(environment.bridgeEnvironment(),
                     R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Bash"})");
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.asks.size() == 1; }, 10));
    // Copied before the kill, so that the disconnect can be matched to this very ask and not just
    // to its session.
    const std::string promptId = intake.asks[0].promptId;
    bridge.kill();
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.disconnects.size() == 1; }, 10));
    EXPECT_EQ(intake.disconnects[0], (RecordingHookIntake::Disconnect{"s1", promptId}));
    EXPECT_TRUE(runEventLoopUntil([&] { return server->connectionContextCount() == 0; }));
}

TEST_F(HookServerBridge, thousandEventsFromFiftyConcurrentBridgesAllArrive) {
    constexpr int total = 1000;
    constexpr std::size_t concurrent = 50;
    const std::map<std::string, std::string> environmentOfBridges = environment.bridgeEnvironment();
    std::vector<std::unique_ptr<BridgeRun>> running;
    int startedCount = 0;
    int failures = 0;
    // The predicate does the work too: each pass removes the bridges that have ended and starts
    // new ones until 50 run or 1000 have been started.
    const bool done = runEventLoopUntil(
        [&] {
            for (auto bridge = running.begin(); bridge != running.end();) {
                if (!(*bridge)->poll()) {
                    ++bridge;
                    continue;
                }
                if ((*bridge)->exitStatus != 0) ++failures;
                bridge = running.erase(bridge);
            }
            while (running.size() < concurrent && startedCount < total) {
                running.push_back(std::make_unique<BridgeRun>(
                    environmentOfBridges, R"({"hook_event_name":"Stop","session_id":"s)" +
                                              std::to_string(startedCount++) + R"("})"));
            }
            return running.empty() && startedCount == total;
        },
        120);
    ASSERT_TRUE(done);
    EXPECT_EQ(failures, 0);
    // A bridge's exit does not prove that its event has been recorded, so the count gets a wait of
    // its own.
    ASSERT_TRUE(runEventLoopUntil([&] { return intake.events.size() == static_cast<std::size_t>(total); }));
    // Ids run from s0 to s999. One event lost and another doubled would still give 1000 events,
    // but only 999 different ids.
    std::set<std::string> sessions;
    for (const HookEvent& event : intake.events) sessions.insert(event.sessionId.value_or(""));
    EXPECT_EQ(sessions.size(), static_cast<std::size_t>(total)) << "every event arrived once";
}

} // namespace
} // namespace torvel

#endif
