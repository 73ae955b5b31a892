/*
 * Checks which permission requests isProtectedAsk accepts and which ones stampedAsk marks in their
 * raw JSON.
 */
#include "TorvelCore/Codex/CodexTerminalRule+ProtectedAsk.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

HookEvent ask(JSON fields) {
    fields["hook_event_name"] = "PermissionRequest";
    fields["session_id"] = "s1";
    return *HookEvent::make(fields.dump());
}

TEST(CodexProtectedAsk, protectsTheAsksOfLocalCodexTerminalsAndMarkedAsks) {
    struct Case {
        const char* label;
        JSON fields;
        bool protectedAsk;
    };
    // The mark protects even an ask from claude, but only as the boolean true, not as the string
    // "true". Without the mark the source must be codex, and a remote host id or the app as hook
    // host rules the ask out.
    const std::vector<Case> cases{
        {"local Codex terminal", {{"_source", "codex"}}, true},
        {"marked ask of another agent", {{"_source", "claude"}, {"_codex_terminal_ask", true}}, true},
        {"mark that is no flag", {{"_source", "claude"}, {"_codex_terminal_ask", "true"}}, false},
        {"remote Codex", {{"_source", "codex"}, {"_remote_host_id", "h1"}}, false},
        {"Codex desktop app", {{"_source", "codex"}, {"_codex_hook_host", "app"}}, false},
        {"Claude", {{"_source", "claude"}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodexTerminalRule::isProtectedAsk(ask(c.fields)), c.protectedAsk) << c.label;
    }
}

TEST(CodexProtectedAsk, stampsOnlyLocalTerminalAsksThatLackTheMark) {
    HookEvent stamped = CodexTerminalRule::stampedAsk(ask({{"_source", "codex"}, {"tool_name", "Bash"}}));
    // The mark is added to the raw JSON, and the fields already parsed, such as the tool name,
    // must survive it.
    EXPECT_EQ(stamped.rawJSON["_codex_terminal_ask"], true);
    EXPECT_EQ(stamped.toolName, "Bash");

    // An ask that does not qualify comes back without the key, not with the key set to false.
    HookEvent remote = CodexTerminalRule::stampedAsk(ask({{"_source", "codex"}, {"_remote_host_id", "h1"}}));
    EXPECT_FALSE(remote.rawJSON.contains("_codex_terminal_ask"));
    HookEvent claude = CodexTerminalRule::stampedAsk(ask({{"_source", "claude"}}));
    EXPECT_FALSE(claude.rawJSON.contains("_codex_terminal_ask"));
}

} // namespace
} // namespace torvel
