// The desktop app's thread notifications: a started thread's card, the status table, a closed
// thread, and what counts as local Codex hook traffic.
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "TorvelTests/CodexAppServer/CodexAppServerTestMessages.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::appServerNotification;

// These tests feed thread notifications to the store's Codex app-server handler and then read the
// resulting session cards back from the store. Each test starts with a fresh store, and send()
// calls the handler directly, so the checks can follow on the next line. A thread gets its card
// from thread/started, under "codexapp:" plus the thread id, so a test starts the thread before it
// sends a status that should move its card. Prompts are compared by id and in order, which shows
// both which wait is open and that no other prompt is left beside it.
class CodexThreadNotificationsTest : public ::testing::Test {
protected:
    void send(const std::string& method, const JSON& params) {
        fixture.store->codexAppServer().handleCodexAppServerMessage(appServerNotification(method, params));
    }
    void status(const std::string& thread, const JSON& value) {
        send("thread/status/changed", {{"threadId", thread}, {"status", value}});
    }
    // Null when the store holds no card under that id, which lets a test check that none was
    // minted. The pointer leads into the store's own map, so look the card up again after a
    // notification that may remove it.
    const SessionSnapshot* card(const std::string& id) const {
        const auto found = fixture.store->sessionMap().find(id);
        return found == fixture.store->sessionMap().end() ? nullptr : &found->second;
    }
    // The card must exist, since the lookup is dereferenced without a check.
    std::vector<std::string> promptIds(const std::string& id) const {
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : card(id)->openPrompts) ids.push_back(prompt.id);
        return ids;
    }

    AppStateTestStore fixture;
};

TEST_F(CodexThreadNotificationsTest, aStartedThreadMintsItsCardOrUpdatesTheOneThatHasIt) {
    send("thread/started", {{"thread", {{"id", "t1"}, {"name", "Fix the build"}, {"cwd", "/repo"}, {"preview", "make it"}}}});
    const SessionSnapshot* minted = card("codexapp:t1");
    ASSERT_TRUE(minted);
    EXPECT_EQ(minted->source, "codex");
    EXPECT_EQ(minted->termBundleId, "com.openai.codex");
    EXPECT_EQ(minted->sessionTitle, "Fix the build");
    EXPECT_EQ(minted->cwd, "/repo");
    EXPECT_EQ(minted->lastUserPrompt, "make it");
    EXPECT_EQ(minted->providerSessionId, "t1");

    // This card is keyed by the bare thread id "t2", not "codexapp:t2", so the notification has to
    // find it by thread instead of minting a second one.
    SessionSnapshot& hooked = fixture.addCard("t2");
    hooked.source = "codex";
    hooked.codexTerminalHook = true;
    send("thread/started", {{"thread", {{"id", "t2"}}}});
    EXPECT_FALSE(card("codexapp:t2")) << "the hook card of that thread takes it";
    EXPECT_FALSE(card("t2")->termBundleId) << "a terminal's card is not the desktop app's";

    // A numeric id and a missing one are both refused, so the map still holds just "codexapp:t1"
    // and "t2".
    send("thread/started", {{"thread", {{"id", 7}}}});
    send("thread/started", {{"thread", JSON::object()}});
    EXPECT_EQ(fixture.store->sessionMap().size(), 2u) << "no usable thread id, no card";
}

TEST_F(CodexThreadNotificationsTest, theStatusTableMovesTheCard) {
    send("thread/started", {{"thread", {{"id", "t"}}}});
    const std::string id = "codexapp:t";
    struct Case {
        const char* name;
        JSON status;
        AgentActivity expected;
        std::vector<std::string> prompts;
    };
    // The order matters, as every case runs on the same card and starts from what the one before
    // left. The second must replace the approval prompt with a question and pass over the flag
    // that is not a string, the third needs that question open to have something to clear, and the
    // last expects the finishedFlare set by idle.
    const std::vector<Case> cases = {
        {"both flags ask for approval",
         {{"type", "active"}, {"activeFlags", {"waitingOnUserInput", "waitingOnApproval"}}},
         AgentActivity::needsInput,
         {"legacy:permission:codexapp:t"}},
        {"waiting on input",
         {{"type", "active"}, {"activeFlags", {"waitingOnUserInput", 3}}},
         AgentActivity::needsInput,
         {"legacy:question:codexapp:t"}},
        {"active without a wait clears the prompts", {{"type", "active"}, {"activeFlags", JSON::array()}},
         AgentActivity::working, {}},
        {"idle ends the turn", {{"type", "idle"}}, AgentActivity::finishedFlare, {}},
        {"unknown type changes nothing", {{"type", "sleeping"}}, AgentActivity::finishedFlare, {}},
    };
    for (const Case& each : cases) {
        status("t", each.status);
        EXPECT_EQ(card(id)->status, each.expected) << each.name;
        EXPECT_EQ(promptIds(id), each.prompts) << each.name;
    }
}

TEST_F(CodexThreadNotificationsTest, aSystemErrorPinsAFailureOnlyOnAWorkingCard) {
    send("thread/started", {{"thread", {{"id", "idle"}}}});
    // A status carried inside thread/started is applied too, so this card is already working,
    // while the other thread was started without one.
    send("thread/started", {{"thread", {{"id", "busy"}, {"status", {{"type", "active"}}}}}});
    ASSERT_EQ(card("codexapp:busy")->status, AgentActivity::working);
    status("idle", {{"type", "systemError"}});
    status("busy", {{"type", "systemError"}});
    EXPECT_FALSE(card("codexapp:idle")->failure);
    ASSERT_TRUE(card("codexapp:busy")->failure);
    EXPECT_EQ(card("codexapp:busy")->failure->reason, "system error");
}

TEST_F(CodexThreadNotificationsTest, aWaitLeavesTheDesktopAppsOwnQuestionAndADismissalHoldsIt) {
    send("thread/started", {{"thread", {{"id", "t"}}}});
    const std::string id = "codexapp:t";
    // Both prompts are socket questions and differ only in id. The first id is
    // "codex-app-server:", the card's id and a number; the wait must keep that one, drop "other"
    // and add no "legacy:question" prompt.
    fixture.store->promptInput(StatusInput::promptOpened(OpenPrompt{"codex-app-server:codexapp:t:7",
                                                                    PromptKind::question, PromptOrigin::socket,
                                                                    fixture.now}),
                               id);
    fixture.store->promptInput(StatusInput::promptOpened(OpenPrompt{"other", PromptKind::question,
                                                                    PromptOrigin::socket, fixture.now}),
                               id);
    status("t", {{"type", "active"}, {"activeFlags", {"waitingOnUserInput"}}});
    EXPECT_EQ(promptIds(id), std::vector<std::string>{"codex-app-server:codexapp:t:7"});

    send("thread/started", {{"thread", {{"id", "latched"}}}});
    fixture.store->sessions().at("codexapp:latched").needsYouDismissLatch = true;
    status("latched", {{"type", "active"}, {"activeFlags", {"waitingOnApproval"}}});
    EXPECT_TRUE(promptIds("codexapp:latched").empty()) << "a dismissed wait does not come back";
    status("nobody", {{"type", "active"}});
    EXPECT_FALSE(card("codexapp:nobody")) << "no card is minted for a status";
}

TEST_F(CodexThreadNotificationsTest, aClosedThreadsCardDies) {
    send("thread/started", {{"thread", {{"id", "t"}}}});
    send("thread/closed", {{"threadId", "t"}});
    const SessionSnapshot* closed = card("codexapp:t");
    // The card may be gone or kept as a tombstone; the null test comes first so that a removed
    // card is not dereferenced.
    EXPECT_TRUE(!closed || closed->isTombstone);
}

} // namespace
} // namespace torvel
