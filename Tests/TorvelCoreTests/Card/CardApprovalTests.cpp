/*
 * Checks how an approval is built for one card out of a queue of permission requests that several
 * sessions share. The helpers make the two inputs, a request parsed from hook JSON and a session
 * that holds a permission. CardApproval::make then looks up the card's session id in the queue and
 * merges the request it finds with the session's tool details. The result is empty when the
 * session holds no permission or the queue has no request for that id.
 */
#include "TorvelCore/Card/CardApproval.h"
#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace torvel;
using torvel::testing::cardSnapshot;
using torvel::testing::holdPermission;

namespace {

// Builds a queue entry from JSON through the same parser that hook events use, with a reply
// callback that does nothing.
PermissionRequest request(const std::string& json, const std::string& promptId, bool persistent = false) {
    const std::optional<HookEvent> event = HookEvent::make(json);
    // Throws because gtest's ASSERT macros need a function that returns void; the bad JSON becomes
    // the exception text.
    if (!event) throw std::invalid_argument(json);
    return PermissionRequest{*event, ReplySlot([](std::string) {}, ""), promptId, persistent, false, std::nullopt};
}

// Runs adjust after holdPermission, so a test can override whatever the helper has set.
SessionSnapshot waiting(const std::function<void(SessionSnapshot&)>& adjust = {}) {
    return cardSnapshot(AgentActivity::needsInput, [&](SessionSnapshot& s) {
        holdPermission(s);
        if (adjust) adjust(s);
    });
}

} // namespace

TEST(CardApproval, findsTheCardsFirstRequestAndCountsTheWholeQueue) {
    // The order matters: index 0 belongs to session a, index 1 has no session id, and b owns
    // indexes 2 and 3.
    const std::vector<PermissionRequest> queue = {
        request(R"({"hook_event_name":"PermissionRequest","session_id":"a","tool_name":"Bash"})", "a1"),
        request(R"({"hook_event_name":"PermissionRequest","tool_name":"Read"})", "d1"),
        request(R"({"hook_event_name":"PermissionRequest","session_id":"b","tool_name":"Write"})", "b1", true),
        request(R"({"hook_event_name":"PermissionRequest","session_id":"b","tool_name":"Edit"})", "b2"),
    };
    const auto head = CardApproval::make(waiting(), "a", queue);
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->head());
    // Positions count from one, so index 0 reads as 1, while queueLength covers the requests of
    // all sessions.
    EXPECT_EQ(head->position(), 1u);
    EXPECT_EQ(head->queueLength, 4u);
    EXPECT_FALSE(head->allowsPersistentApproval);

    const auto second = CardApproval::make(waiting(), "b", queue);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->head());
    EXPECT_EQ(second->position(), 3u) << "the first of the session's two requests";
    EXPECT_EQ(second->promptId, "b1");
    EXPECT_EQ(second->toolName, "Write");
    EXPECT_TRUE(second->allowsPersistentApproval);

    // A request that carries no session id is found under the id "default", here at index 1.
    EXPECT_EQ(CardApprovalRules::approvalQueueIndex("default", queue), 1u) << "a request without a session id";
    EXPECT_FALSE(CardApproval::make(waiting(), "c", queue)) << "no request of the card";
    EXPECT_FALSE(CardApproval::make(cardSnapshot(AgentActivity::needsInput), "a", queue)) << "not waiting on a permission";
    EXPECT_FALSE(CardApproval::make(waiting(), "a", {}));
}

// The session's description is used when its current tool matches the requested one. With Bash
// requested and Read running, "Read notes.md" would describe the wrong call, so the description
// stays empty.
TEST(CardApproval, describesTheRequestedToolNotTheCardsCurrentOne) {
    const auto bash = request(R"({"hook_event_name":"PermissionRequest","session_id":"a","tool_name":"Bash",)"
                              R"("tool_input":{"command":"rm -rf build"}})",
                              "a1");
    const struct {
        const char* label;
        PermissionRequest ask;
        SessionSnapshot session;
        std::string tool;
        std::optional<std::string> description;
    } cases[] = {
        {"a parallel call runs another tool", bash, waiting([](SessionSnapshot& s) {
             s.currentTool = "Read";
             s.toolDescription = "Read notes.md";
         }),
         "Bash", std::nullopt},
        {"the current tool is the requested one", bash, waiting([](SessionSnapshot& s) {
             s.currentTool = "Bash";
             s.toolDescription = "Clean the build";
         }),
         "Bash", "Clean the build"},
        {"a request without a tool falls back to the card's",
         request(R"({"hook_event_name":"PermissionRequest","session_id":"a"})", "a1"),
         waiting([](SessionSnapshot& s) { s.currentTool = "Write"; }), "Write", std::nullopt},
        {"neither knows", request(R"({"hook_event_name":"PermissionRequest","session_id":"a"})", "a1"), waiting(),
         "Unknown", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The queue holds just this one request, so the differences between cases come from the
        // request and the session's own tool fields.
        const auto approval = CardApproval::make(c.session, "a", {c.ask});
        ASSERT_TRUE(approval);
        EXPECT_EQ(approval->toolName, c.tool);
        EXPECT_EQ(approval->toolDescription, c.description);
    }
    // The folded flag travels in the hook JSON as _folded_child and has to come through to the
    // approval.
    const auto folded = CardApproval::make(
        waiting(), "a",
        {request(R"({"hook_event_name":"PermissionRequest","session_id":"a","tool_name":"Bash","_folded_child":true})",
                 "a1")});
    ASSERT_TRUE(folded);
    EXPECT_TRUE(folded->foldedChild);
    EXPECT_EQ(CardApproval::make(waiting(), "a", {bash})->toolInput->at("command"), "rm -rf build");
}
