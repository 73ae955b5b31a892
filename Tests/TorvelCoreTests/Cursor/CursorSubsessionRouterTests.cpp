/*
 * Checks the two steps by which a Cursor sub-session's hook payload joins its parent: `decide`
 * reads the payload and a mode word and returns merge, hide or leave, and `applyMerge` then
 * rewrites the payload in place. The tests call each step on its own, so `applyMerge` gets its
 * parent and child ids directly rather than from a decision. Decisions are compared as whole
 * values, ids included.
 */
#include "TorvelCore/Cursor/CursorSubsessionRouter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torvel;

namespace {

constexpr const char* parentId = "0A1b2C3d-4e5F-6789-abcd-EF0123456789";

std::string transcriptIn(const std::string& folder) {
    return "/home/me/.cursor/projects/home-me-app/agent-transcripts/" + folder + "/child.jsonl";
}

// The baseline that qualifies for folding. The session id is padded, so a merge decision naming
// "child-1" shows that the id was trimmed.
JSON cursorPayload() {
    return JSON{{"_source", "cursor"}, {"session_id", " child-1 "}, {"transcript_path", transcriptIn(parentId)}};
}

} // namespace

TEST(CursorSubsessionRouter, mergesOnlyCursorSubSessionsThatNameAnotherParent) {
    struct Case {
        std::string name;
        JSON raw;
        CursorSubsessionRouteDecision decision;
    };
    const auto merge = CursorSubsessionRouteDecision::merge(parentId, "child-1");
    const auto leave = CursorSubsessionRouteDecision::leave();
    // Each leave row breaks one condition of the baseline, while the merge rows vary only
    // spelling. For example, a numeric `_source` of 7 is passed over and "cursor-cli" from
    // `source` still counts as Cursor.
    const std::vector<Case> cases = {
        {"sub-session, trimmed child id", cursorPayload(), merge},
        {"camel-case keys",
         {{"_source", "Cursor"}, {"sessionId", "child-1"}, {"transcriptPath", transcriptIn(parentId)}},
         merge},
        {"source word taken from the second key when the first is no text",
         {{"_source", 7}, {"source", "cursor-cli"}, {"session_id", "child-1"}, {"transcript_path", transcriptIn(parentId)}},
         merge},
        {"blank snake-case id falls back to the camel-case one",
         {{"_source", "cursor"}, {"session_id", "  "}, {"sessionId", "child-1"}, {"transcript_path", transcriptIn(parentId)}},
         merge},
        {"the parent's own events",
         {{"_source", "cursor"}, {"session_id", parentId}, {"transcript_path", transcriptIn(parentId)}},
         leave},
        {"another agent",
         {{"_source", "claude"}, {"session_id", "child-1"}, {"transcript_path", transcriptIn(parentId)}},
         leave},
        {"no session id", {{"_source", "cursor"}, {"transcript_path", transcriptIn(parentId)}}, leave},
        {"no transcript", {{"_source", "cursor"}, {"session_id", "child-1"}}, leave},
        {"main session transcript",
         {{"_source", "cursor"}, {"session_id", "child-1"}, {"transcript_path", "/home/me/.cursor/chats/c.jsonl"}},
         leave},
        {"not an object", JSON::array({1, 2}), leave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CursorSubsessionRouter::decide(c.raw, "merge"), c.decision);
    }
}

TEST(CursorSubsessionRouter, modeWordChoosesBetweenMergeHideAndLeave) {
    EXPECT_EQ(CursorSubsessionRouter::decide(cursorPayload(), "hide"), CursorSubsessionRouteDecision::hide());
    // Mode words match exactly, without trimming or case folding; anything unrecognised, the empty
    // word included, leaves the payload alone even though it would otherwise qualify.
    for (const char* mode : {"", "Merge", "merge ", "show"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(CursorSubsessionRouter::decide(cursorPayload(), mode), CursorSubsessionRouteDecision::leave());
    }
}

TEST(CursorSubsessionRouter, mergeReaddressesThePayloadAndKeepsTheChildIdentity) {
    // Carries both spellings of the session id with different values, so the checks can tell which
    // key was rewritten.
    JSON raw = {{"_source", "cursor"},
                {"session_id", "pi-child"},
                {"sessionId", "camel-stays"},
                {"hookEventName", "beforeShellExecution"},
                {"agent_id", "  own-agent  "},
                {"agent_type", "\t"}};
    CursorSubsessionRouter::applyMerge(raw, parentId, "pi-child");

    EXPECT_EQ(raw["session_id"], parentId);
    EXPECT_EQ(raw["_sent_session_id"], "pi-child");  // kept before it was replaced
    EXPECT_EQ(raw["sessionId"], "camel-stays");
    EXPECT_EQ(raw["agent_id"], "own-agent");
    // The incoming type was a lone tab, which counts as blank and so gives way to the default.
    EXPECT_EQ(raw["agent_type"], "cursor-subagent");
    EXPECT_EQ(raw["_cursor_subagent"], true);
    EXPECT_EQ(raw["_cursor_subagent_session_id"], "pi-child");
    // The event is stored under its normalised name in a separate key, while `hookEventName` keeps
    // the original word.
    EXPECT_EQ(raw["_cursor_subagent_event"], "PreToolUse");
    EXPECT_EQ(raw["hookEventName"], "beforeShellExecution");
}

TEST(CursorSubsessionRouter, mergeKeepsAUsableAgentTypeAndFallsBackToTheChildId) {
    JSON raw = {{"session_id", "child-1"}, {"agent_type", " explorer "}, {"agent_id", ""}};
    CursorSubsessionRouter::applyMerge(raw, parentId, "child-1");
    // A usable type is kept byte for byte, spaces included, unlike `agent_id`, which comes back
    // trimmed in the previous test.
    EXPECT_EQ(raw["agent_type"], " explorer ");
    EXPECT_EQ(raw["agent_id"], "child-1");
    // The payload names no event, so the key is left out rather than set to an empty value.
    EXPECT_FALSE(raw.contains("_cursor_subagent_event"));

    // A payload that is not an object has no keys to rewrite and must come back unchanged.
    JSON notAnObject = JSON::array({"x"});
    CursorSubsessionRouter::applyMerge(notAnObject, parentId, "child-1");
    EXPECT_EQ(notAnObject, JSON::array({"x"}));
}
