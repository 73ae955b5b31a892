#include "TorvelCore/Status/Driver/AlwaysAllowKeeper.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

HookEvent ask(const std::string& eventName, JSON payload) {
    payload["hook_event_name"] = eventName;
    payload["session_id"] = "s1";
    return HookEvent::make(payload.dump()).value();
}

} // namespace

// Who keeps an "Always", by what the agent reads of an allow: a rule it adds (the agent), only the
// allow (the app, for a call it can tell apart by its tool), or the card offers none.
TEST(AlwaysAllowKeeper, followsWhatTheAgentReadsOfAnAllow) {
    struct Case {
        std::string name;
        HookEvent event;
        AlwaysAllowKeeper keeper;
    };
    const auto permission = [](JSON payload) { return ask("PermissionRequest", std::move(payload)); };
    const std::vector<Case> cases = {
        {"Claude Code", permission({{"_source", "claude"}, {"tool_name", "Bash"}}), AlwaysAllowKeeper::agent},
        {"Codex", permission({{"_source", "codex"}, {"tool_name", "Bash"}}), AlwaysAllowKeeper::agent},
        {"ZCode", permission({{"_source", "zcode"}, {"tool_name", "Bash"}}), AlwaysAllowKeeper::agent},
        {"OpenCode", permission({{"_source", "opencode"}, {"tool_name", "bash"}}), AlwaysAllowKeeper::agent},
        {"no source", permission({{"tool_name", "Bash"}}), AlwaysAllowKeeper::agent},
        {"Qwen Code", permission({{"_source", "qwen"}, {"tool_name", "run_shell_command"}}), AlwaysAllowKeeper::app},
        {"Qwen Code by another name", permission({{"_source", "qwen-code"}, {"tool_name", "edit"}}),
         AlwaysAllowKeeper::app},
        {"Gemini CLI", ask("BeforeTool", {{"_source", "gemini"}, {"tool_name", "run_shell_command"}}),
         AlwaysAllowKeeper::app},
        {"Google Antigravity", ask("PreToolUse", {{"_source", "google-antigravity"}, {"tool_name", "run_command"}}),
         AlwaysAllowKeeper::app},
        {"Pi's plugin", permission({{"_source", "pi"}, {"tool_name", "bash"}}), AlwaysAllowKeeper::app},
        {"OpenClaw's plugin", permission({{"_source", "openclaw"}, {"tool_name", "exec"}}), AlwaysAllowKeeper::app},
        {"Qwen Code without a tool", permission({{"_source", "qwen"}}), AlwaysAllowKeeper::nobody},
        {"Qwen Code with an empty tool", permission({{"_source", "qwen"}, {"tool_name", ""}}), AlwaysAllowKeeper::nobody},
        {"CodeBuddy Code", permission({{"_source", "codebuddy"}, {"tool_name", "Bash"}}), AlwaysAllowKeeper::app},
        {"Copilot CLI", permission({{"_source", "copilot"}, {"tool_name", "bash"}}), AlwaysAllowKeeper::nobody},
        {"a plan of Claude Code's", permission({{"_source", "claude"}, {"tool_name", "ExitPlanMode"}}),
         AlwaysAllowKeeper::nobody},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alwaysAllowKeeper(c.event), c.keeper) << c.name;
    }
}

// A call the app's "Always" covers gets the allow the card's Always gave; Gemini CLI's pre-tool
// hook, which reads no allow, is let go with no decision.
TEST(AlwaysAllowKeeper, aCoveredCallIsAnsweredInTheFormItsAgentGoesOnBy) {
    EXPECT_EQ(StatusReplies::alwaysAllowedAtOnce(ask("PermissionRequest", {{"_source", "qwen"}})), StatusReplies::allow());
    EXPECT_EQ(StatusReplies::alwaysAllowedAtOnce(ask("PermissionRequest", {{"_source", "pi"}})), StatusReplies::allow());
    EXPECT_EQ(StatusReplies::alwaysAllowedAtOnce(ask("PreToolUse", {{"_source", "google-antigravity"}})),
              StatusReplies::allow());
    EXPECT_EQ(StatusReplies::alwaysAllowedAtOnce(ask("BeforeTool", {{"_source", "gemini"}})), StatusReplies::notHeld);
}
