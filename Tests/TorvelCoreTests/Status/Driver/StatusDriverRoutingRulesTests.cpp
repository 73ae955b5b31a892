/*
 * Checks the decisions StatusDriverRouting makes about one hook event: how it is held, whether it
 * is dropped, moved to another card, unfolded, exempted or approved. Most tests walk a table of
 * cases and print the failing payload, and none builds a driver, so an answer depends on the
 * arguments alone. Some calls take a raw name and payload, others an event parsed by driverEvent,
 * and the two can differ because parsing brings names to one form first.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusDriverSettings.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::driverEvent;

// Raw names are compared exactly, so "notification" and "permissionrequest" fall through to plain
// events. A pre-tool call is held only for the sources that ask that way, here gemini and
// google-antigravity; with claude or no source it passes as an event. A question needs a string
// under "question": the empty string counts, the number 3 does not.
TEST(StatusDriverRouting, tellsPermissionsQuestionsAndPlainEventsApart) {
    struct Case {
        const char* name;
        JSON payload;
        HookRouteKind expected;
    };
    const std::vector<Case> cases{
        {"PermissionRequest", {{"_source", "claude"}}, HookRouteKind::permission},
        {"PermissionRequest", JSON::object(), HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}}, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "google-antigravity"}}, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "claude"}}, HookRouteKind::event},
        {"PreToolUse", JSON::object(), HookRouteKind::event},
        {"Notification", {{"question", ""}}, HookRouteKind::question},
        {"Notification", {{"question", "Continue?"}, {"_source", "gemini"}}, HookRouteKind::question},
        // An agent's notice of an ask it puts to the user itself is never held, whatever it carries.
        {"Notification", {{"question", "Allow?"}, {"notification_type", "ToolPermission"}, {"_source", "gemini"}},
         HookRouteKind::event},
        {"Notification", {{"question", "Allow?"}, {"notification_type", "ToolPermission"}, {"_source", "claude"}},
         HookRouteKind::question},
        {"PermissionRequest", {{"_source", "kimi"}}, HookRouteKind::event},
        {"Notification", {{"question", 3}}, HookRouteKind::event},
        {"Notification", JSON::object(), HookRouteKind::event},
        {"notification", {{"question", "Continue?"}}, HookRouteKind::event},
        {"permissionrequest", JSON::object(), HookRouteKind::event},
        {"Stop", {{"question", "Continue?"}}, HookRouteKind::event},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusDriverRouting::routeKind(c.name, c.payload), c.expected) << c.name << " " << c.payload.dump();
    }
}

// A Gemini pre-tool call is held unless its policy allows the tool by name. Anything the policy
// cannot place stays held: an unknown tool, a tool_name that is a number, or a name sent under
// "tool" instead. mcp_files_read_file is held too, so a name that merely ends in an allowed one
// gains nothing. The source is matched without regard to case, as "Gemini" shows.
TEST(StatusDriverRouting, holdsNoGeminiCLICallItsOwnPolicyRunsWithoutAsking) {
    // Allows only two tools, neither of them read_file, so the same read_file call is an event
    // under the built-in policy and a permission under this one.
    const GeminiToolPolicy installed{{{{"search_notes", "glob"}, GeminiToolPolicy::Decision::allow, 50}}};
    const JSON handOff{{"agent_name", "codebase_investigator"}, {"prompt", "Map the folder"}};
    struct Case {
        const char* name;
        JSON payload;
        // Held by reference, so both policies are declared before the table and must outlive it.
        const GeminiToolPolicy& policy;
        HookRouteKind expected;
    };
    const GeminiToolPolicy& builtIn = GeminiToolPolicy::builtIn();
    const std::vector<Case> cases{
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "read_file"}}, builtIn, HookRouteKind::event},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "list_directory"}}, builtIn, HookRouteKind::event},
        {"PreToolUse", {{"_source", "Gemini"}, {"tool_name", "grep_search"}}, builtIn, HookRouteKind::event},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "run_shell_command"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "write_file"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "replace"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "web_fetch"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "mcp_files_read_file"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "something_new"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", 3}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "gemini"}, {"tool", "read_file"}}, builtIn, HookRouteKind::permission},
        // A hand-off to a subagent, decided under the subagent's name too.
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "invoke_agent"}, {"tool_input", handOff}}, builtIn,
         HookRouteKind::event},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "invoke_agent"}, {"tool_input", handOff}}, installed,
         HookRouteKind::permission},
        {"PreToolUse", {{"_source", "google-antigravity"}, {"tool_name", "invoke_agent"}, {"tool_input", handOff}},
         builtIn, HookRouteKind::permission},
        // The policy of the Gemini that sent the call decides, not the built-in list.
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "search_notes"}}, installed, HookRouteKind::event},
        {"PreToolUse", {{"_source", "gemini"}, {"tool_name", "read_file"}}, installed, HookRouteKind::permission},
        // Google Antigravity holds every pre-tool call as before.
        {"PreToolUse", {{"_source", "google-antigravity"}, {"tool_name", "read_file"}}, builtIn,
         HookRouteKind::permission},
        {"PermissionRequest", {{"_source", "gemini"}, {"tool_name", "read_file"}}, builtIn, HookRouteKind::permission},
        {"PreToolUse", {{"_source", "claude"}, {"tool_name", "read_file"}}, builtIn, HookRouteKind::event},
        {"PermissionRequest", {{"_source", "claude"}, {"tool_name", "read_file"}}, builtIn, HookRouteKind::permission},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusDriverRouting::routeKind(c.name, c.payload, c.policy), c.expected)
            << c.name << " " << c.payload.dump();
    }
    // No policy is passed here, yet glob goes through and run_shell_command is held, so the
    // overload for parsed events has to find one without the caller's help.
    EXPECT_EQ(StatusDriverRouting::routeKind(driverEvent("BeforeTool", {{"_source", "gemini"}, {"tool_name", "glob"}})),
              HookRouteKind::event);
    EXPECT_EQ(StatusDriverRouting::routeKind(
                  driverEvent("BeforeTool", {{"_source", "gemini"}, {"tool_name", "run_shell_command"}})),
              HookRouteKind::permission);
}

// Parsing happens before routing: "notification" with a question is a plain event when given as a
// raw name, but a question once driverEvent has parsed it. In the same way pre_tool_call is
// treated as PreToolUse, held for gemini and passed for claude.
TEST(StatusDriverRouting, routesAParsedEventUnderItsCanonicalName) {
    EXPECT_EQ(StatusDriverRouting::routeKind(driverEvent("pre_tool_call", {{"_source", "gemini"}})),
              HookRouteKind::permission);
    EXPECT_EQ(StatusDriverRouting::routeKind(driverEvent("notification", {{"question", "Go?"}})),
              HookRouteKind::question);
    EXPECT_EQ(StatusDriverRouting::routeKind(driverEvent("pre_tool_call", {{"_source", "claude"}})),
              HookRouteKind::event);
}

// A source is trimmed and compared without case, so " Codex " is kept. A string that names no
// agent is dropped, the empty string included, while a missing source or one that is not a string,
// such as 7, counts as unstated and is kept.
TEST(StatusDriverRouting, dropsOnlySourcesThatNameNoAgent) {
    struct Case {
        JSON payload;
        bool dropped;
    };
    const std::vector<Case> cases{
        {{{"_source", "claude"}}, false},
        {{{"_source", " Codex "}}, false},
        {{{"_source", "not-an-agent-at-all"}}, true},
        {{{"_source", ""}}, true},
        {{{"_source", 7}}, false},
        {JSON::object(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusDriverRouting::dropsUnsupportedSource(driverEvent("Stop", c.payload)), c.dropped)
            << c.payload.dump();
    }
}

// The mere presence of _remote_host_id makes an event remote, even when its value is blank, and a
// remote event is never moved to another card.
TEST(StatusDriverRouting, readdressesLocalEventsOnlyAndKeepsTheSentSessionId) {
    HookEvent remote = driverEvent("Stop", {{"_remote_host_id", "h1"}});
    EXPECT_FALSE(StatusDriverRouting::readdressed(remote, "other"));
    HookEvent remoteWithBlankHost = driverEvent("Stop", {{"_remote_host_id", ""}});
    EXPECT_FALSE(StatusDriverRouting::readdressed(remoteWithBlankHost, "other"));

    // The parsed sessionId and the raw JSON must both change, or later readers of the two would
    // disagree. The new id is written to session_id and the sessionId alias is removed, so "old"
    // cannot surface again; unrelated fields such as cwd stay.
    HookEvent local = driverEvent("Stop", {{"session_id", nullptr}, {"sessionId", "old"}, {"cwd", "/w"}});
    std::optional<HookEvent> moved = StatusDriverRouting::readdressed(local, "card-2");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->sessionId, "card-2");
    EXPECT_EQ(moved->rawJSON["session_id"], "card-2");
    EXPECT_FALSE(moved->rawJSON.contains("sessionId"));
    EXPECT_EQ(moved->rawJSON["cwd"], "/w");
    // The alias value "old" is not recorded as a sent id, whereas pi-ppid-42, which arrived in
    // session_id itself, is kept below.
    EXPECT_FALSE(moved->rawJSON.contains("_sent_session_id"));

    HookEvent pi = driverEvent("Stop", {{"session_id", "pi-ppid-42"}});
    std::optional<HookEvent> movedPi = StatusDriverRouting::readdressed(pi, "card-3");
    ASSERT_TRUE(movedPi);
    EXPECT_EQ(movedPi->rawJSON["_sent_session_id"], "pi-ppid-42");
    EXPECT_EQ(movedPi->sessionId, "card-3");
}

// The child event is parsed anew from the stored object, so its session and tool are those of the
// original and not of the event that wrapped it. Both the flag and an object are required; an
// original without the flag, or one that is text, yields nothing.
TEST(StatusDriverRouting, unfoldsOnlyAFoldedEventWithItsOriginalObject) {
    JSON original = {{"hook_event_name", "PreToolUse"}, {"session_id", "child"}, {"tool_name", "Bash"}};
    std::optional<HookEvent> unfolded = StatusDriverRouting::unfoldedChildEvent(
        driverEvent("PreToolUse", {{"_folded_child", true}, {"_folded_child_original", original}}));
    ASSERT_TRUE(unfolded);
    EXPECT_EQ(unfolded->sessionId, "child");
    EXPECT_EQ(unfolded->toolName, "Bash");

    EXPECT_FALSE(StatusDriverRouting::unfoldedChildEvent(driverEvent("PreToolUse", {{"_folded_child_original", original}})));
    EXPECT_FALSE(StatusDriverRouting::unfoldedChildEvent(
        driverEvent("PreToolUse", {{"_folded_child", true}, {"_folded_child_original", "text"}})));
    // An original that is no event at all gives no partial event.
    EXPECT_FALSE(StatusDriverRouting::unfoldedChildEvent(
        driverEvent("PreToolUse", {{"_folded_child", true}, {"_folded_child_original", JSON::object()}})));
}

// Patterns are split at commas, trimmed of spaces and tabs, and looked for in the path as literal,
// case-sensitive text. Pieces left empty are skipped; otherwise ",,," would match every folder.
// For example " \tsecret  " becomes "secret" and matches. A newline is not trimmed, so "app\n"
// matches only a path that contains that newline, and "*" is no wildcard.
TEST(StatusDriverRouting, matchesFoldersByLiteralTrimmedPieces) {
    struct Case {
        const char* cwd;
        const char* patterns;
        bool matches;
    };
    const std::vector<Case> cases{
        {"/work/secret/app", " \tsecret  ", true},
        {"/work/secret/app", "nothing, secret", true},
        {"/work/secret/app", "Secret", false},
        {"/work/secret/app", ",,,", false},
        {"/work/secret/app", "", false},
        {"/work/secret/app", " , \t", false},
        {"/work/app", "*", false},
        {"/work/app\n", "app\n", true},
        {"/work/app", "app\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusDriverRouting::cwdMatchesAnyPattern(c.cwd, c.patterns), c.matches)
            << c.cwd << " ~ " << c.patterns;
        // The exemption must follow the folder match in every case of the table.
        EXPECT_EQ(StatusDriverRouting::exemptFromAutoApprove(c.cwd, c.patterns), c.matches);
    }
}

// Three conditions must hold together: the source is codex in any letter case, the folder is
// absent or "/" once trimmed, and there is no transcript path. The source is not trimmed, so
// "codex " fails, and accented look-alikes must not fold to plain letters.
TEST(StatusDriverRouting, recognisesCodexPlaceholderHooks) {
    struct Case {
        std::optional<std::string> source;
        std::optional<std::string> cwd;
        bool hasTranscriptPath;
        bool placeholder;
    };
    const std::vector<Case> cases{
        {"Codex", " / ", false, true},
        {"codex", std::nullopt, false, true},
        {"codex", "/", true, false},
        {"codex", "/work", false, false},
        {"claude", "/", false, false},
        {std::nullopt, "/", false, false},
        {"CODEX", "/", false, true},
        {"codeX", "\t/\n", false, true},
        {"codex ", "/", false, false},
        {"codec", "/", false, false},
        {"c\u00F6dex", "/", false, false},
        {"\u00E7odex", "/", false, false},
    };
    for (const Case& c : cases) {
        // A null pointer stands for an absent folder, which counts the same as "/".
        const std::string* cwd = c.cwd ? &*c.cwd : nullptr;
        EXPECT_EQ(StatusDriverRouting::isCodexPlaceholderHook(c.source, cwd, c.hasTranscriptPath), c.placeholder)
            << c.source.value_or("nil") << " " << c.cwd.value_or("nil");
    }
}

// The tool name must be in the set with the same letter case, so "read" misses "Read", and a
// request without a name is never approved. Even a listed tool is refused for pi and openclaw, and
// a session id such as pi-ppid-9 marks a pi event that states no source.
TEST(StatusDriverRouting, autoApprovesListedToolsOfAgentsWithoutTheirOwnGate) {
    const std::set<std::string> tools{"Read", "Grep"};
    struct Case {
        JSON payload;
        bool approved;
    };
    const std::vector<Case> cases{
        {{{"tool_name", "Read"}, {"_source", "claude"}}, true},
        {{{"tool_name", "read"}, {"_source", "claude"}}, false},
        {{{"tool_name", "Bash"}, {"_source", "claude"}}, false},
        {{{"_source", "claude"}}, false},
        {{{"tool_name", "Read"}, {"_source", "pi"}}, false},
        {{{"tool_name", "Read"}, {"_source", "openclaw"}}, false},
        {{{"tool_name", "Read"}, {"session_id", "pi-ppid-9"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusDriverRouting::autoApproves(driverEvent("PermissionRequest", c.payload), tools), c.approved)
            << c.payload.dump();
    }
    // With untouched settings, this Read request is not approved.
    EXPECT_FALSE(StatusDriverRouting::autoApproves(driverEvent("PermissionRequest", {{"tool_name", "Read"}}),
                                                   StatusDriverSettings{}.autoApproveTools));
}

// The Codex source is matched in any letter case, while the hidden mark must be the JSON value
// true; the number 1 does not set it.
TEST(StatusDriverRouting, readsCodexAndHiddenSubsessionMarks) {
    EXPECT_TRUE(StatusDriverRouting::isCodexEvent(driverEvent("Stop", {{"_source", "CODEX"}})));
    EXPECT_FALSE(StatusDriverRouting::isCodexEvent(driverEvent("Stop", {{"_source", "claude"}})));
    EXPECT_FALSE(StatusDriverRouting::isCodexEvent(driverEvent("Stop")));
    EXPECT_TRUE(StatusDriverRouting::isHiddenSubsessionAsk(driverEvent("Stop", {{"_hidden_subsession_ask", true}})));
    EXPECT_FALSE(StatusDriverRouting::isHiddenSubsessionAsk(driverEvent("Stop", {{"_hidden_subsession_ask", 1}})));
}

} // namespace
} // namespace torvel
