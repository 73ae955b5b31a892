/*
 * Takes one session through start, prompt and stop while the identity file in the test's home
 * changes between events, and checks what the card and its account tag say after each. Every step
 * changes the file first and sends the event second. The card is updated some time after the
 * bridge has run, so the test turns the event loop until a condition holds.
 */
#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Torvel/Usage/CardAccountProbe.h"
#include "Torvel/Usage/UsageUpkeep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// Claude Code's hook events through the real bridge into the real hook server and store: the card
// learns the default folder's account from "~/.claude.json".
class SessionAccountWithBridge : public testing::StoreWithBridge {
protected:

    void signIn(const std::string& email, const std::string& uuid) {
        std::ofstream(environment.file("home/.claude.json"))
            << R"({"oauthAccount":{"emailAddress":")" << email << R"(","accountUuid":")" << uuid << R"("}})";
    }

    void send(const std::string& event) {
        std::map<std::string, std::string> bridge = environment.bridgeEnvironment();
        // Without this variable the session belongs to the default folder, so the identity file
        // that signIn writes is the one that counts.
        bridge.erase("CLAUDE_CONFIG_DIR");
        BridgeRun run(bridge, R"({"hook_event_name":")" + event + R"(","session_id":"s1","cwd":"/tmp"})");
        ASSERT_TRUE(runEventLoopUntil([&] { return run.poll(); }, 10));
    }

    // Looked up afresh on every call and null until the store has a card for the session, so
    // waiting conditions test it before they read from it.
    const SessionSnapshot* card() const {
        const auto found = store.sessionMap().find("s1");
        return found == store.sessionMap().end() ? nullptr : &found->second;
    }
};

TEST_F(SessionAccountWithBridge, aCardFollowsItsFoldersAccountAndHidesASwitchUntilConfirmed) {
    signIn("dev@corp.com", "u-1");
    send("SessionStart");
    ASSERT_TRUE(runEventLoopUntil([&] { return card() && card()->accountLatest; }, 3));
    EXPECT_EQ(card()->claudeStore, "");
    EXPECT_EQ(card()->accountFirst->accountUuid, "u-1");
    EXPECT_EQ(card()->accountLatest->accountUuid, "u-1");
    ASSERT_TRUE(store.usageUpkeep().accountTagWords("s1"));
    EXPECT_EQ(store.usageUpkeep().accountTagWords("s1")->line(), "dev");

    signIn("ops.team@corp.com", "u-2");
    send("UserPromptSubmit");
    ASSERT_TRUE(runEventLoopUntil([&] { return card()->accountLatest->accountUuid == "u-2"; }, 3));
    // The first account stays u-1 while the latest moves to u-2; as long as the two differ like
    // this, no tag is given.
    EXPECT_EQ(card()->accountFirst->accountUuid, "u-1");
    EXPECT_FALSE(store.usageUpkeep().accountTagWords("s1"));

    std::filesystem::remove(environment.file("home/.claude.json"));
    send("Stop");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.cardAccountProbe().accountProbesInFlight().empty(); }, 3));
    // An empty set can also mean that no probe has begun yet, so the loop turns a little longer
    // before the check that a missing file leaves the last known account in place.
    runEventLoopFor(0.2);
    EXPECT_EQ(card()->accountLatest->accountUuid, "u-2");
}

} // namespace
} // namespace torvel

#endif
