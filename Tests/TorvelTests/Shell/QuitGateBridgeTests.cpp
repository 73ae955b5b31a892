/*
 * Quits a launched AppDelegate while bridge runs hold permission requests open, and checks which
 * agents are denied before the app ends. SetUp gets the hook server listening; a BridgeRun then
 * sends a request, and a test calls terminate only once the store shows every request it sent.
 * Requests from pi are denied and their replies awaited, while one from claude is left open and
 * does not hold up the quit. All of it is compiled only where TORVEL_BRIDGE_BINARY is defined.
 */
#include "Torvel/Shell/AppDelegate.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Support/EventLoop.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Support/BridgeRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

class QuitGateBridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        delegate = std::make_unique<AppDelegate>(fakes.services());
        delegate->applicationDidFinishLaunching();
        // Without a listening server no request would reach the store, and the tests would fail
        // later on a timeout that says less.
        ASSERT_TRUE(delegate->hookServer() && delegate->hookServer()->isListening());
    }

    // The arguments are pasted into the JSON as they are, so they must not contain quotes or
    // backslashes.
    static std::string permissionRequest(const std::string& sessionId, const std::string& command) {
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + sessionId +
               R"(","tool_name":"Bash","tool_input":{"command":")" + command + R"("},"cwd":"/w"})";
    }

    std::vector<std::string> quitLines() const {
        std::vector<std::string> lines;
        for (const LogLine& line : environment.logSink->lines()) {
            // rfind with position 0 can match only at the very start, so this is a prefix test.
            if (line.category == "AppDelegate" && line.message.rfind("quit: ", 0) == 0) lines.push_back(line.message);
        }
        return lines;
    }

    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    // Declared last and so destroyed first, while the environment and fakes it was built on still
    // exist.
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(QuitGateBridge, quitDeniesOnlyTheAgentsThatWouldRunOnNoDecisionAndEndsOnceTheirRepliesAreWritten) {
    const StoreCore& store = testing::plainSide(delegate->appState());
    BridgeRun first(environment.bridgeEnvironment(), permissionRequest("pi-one", "rm -rf build"), "pi");
    BridgeRun second(environment.bridgeEnvironment(), permissionRequest("pi-two", "make install"), "pi");
    BridgeRun claude(environment.bridgeEnvironment(), permissionRequest("claude-one", "make"), "claude");
    // All three must be held before the quit; a request arriving later would change the number
    // denied.
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 3; }, 10));

    EXPECT_EQ(delegate->terminate(), QuitGate::TerminateReply::later);
    // A second quit before the replies are out is refused.
    EXPECT_EQ(delegate->terminate(), QuitGate::TerminateReply::cancel);
    // The replies to pi are still outstanding, so answering "later" must not have ended the app.
    EXPECT_FALSE(delegate->hasTerminated());

    ASSERT_TRUE(runEventLoopUntil([&] { return first.poll() && second.poll(); }, 10));
    for (const BridgeRun* bridge : {&first, &second}) {
        const std::optional<JSON> reply = JSONReading::parse(bridge->printed);
        ASSERT_TRUE(reply) << bridge->printed;
        EXPECT_NE(bridge->printed.find("deny"), std::string::npos) << bridge->printed;
    }
    // Three seconds is more than the gate's 2 s bound, so this wait alone would also accept an end
    // by timeout. The last of the quit lines below rules that out.
    ASSERT_TRUE(runEventLoopUntil([&] { return delegate->hasTerminated(); }, 3));
    EXPECT_EQ(fakes.eventLoopQuits, 1);

    // Leaves time for a late denial to reach the claude bridge before checking that none did.
    runEventLoopFor(0.2);
    EXPECT_FALSE(claude.poll()) << "the Claude Code ask is neither denied nor waited for";
    EXPECT_TRUE(claude.printed.empty());
    EXPECT_EQ(quitLines(), (std::vector<std::string>{
                               "quit: denied 2 held gate command(s) reason=appQuit — terminating once their replies "
                               "are written",
                               "quit: refused a second quit while the first waits for its denied replies "
                               "reason=appQuit",
                               "quit: terminating after every denied reply was written reason=appQuit",
                           }));
}

TEST_F(QuitGateBridge, quitWithOnlyAnAskThatNeedsNoDenialEndsAtOnce) {
    const StoreCore& store = testing::plainSide(delegate->appState());
    BridgeRun claude(environment.bridgeEnvironment(), permissionRequest("claude-one", "make"), "claude");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));

    // No held request needs a denial, so the app ends within this call, without the event loop
    // having to run.
    EXPECT_EQ(delegate->terminate(), QuitGate::TerminateReply::now);
    EXPECT_TRUE(delegate->hasTerminated());
    EXPECT_EQ(fakes.eventLoopQuits, 1);
    EXPECT_TRUE(quitLines().empty());
    // The immediate way out also leaves the session file on disk.
    EXPECT_TRUE(std::filesystem::exists(environment.file("home/.torvel/sessions.json")));
}

} // namespace
} // namespace torvel

#endif
