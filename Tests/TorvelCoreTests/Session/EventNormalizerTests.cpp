/*
 * Pins how hook event names from differently spelled sources are folded into one shared
 * vocabulary. One table drives the translated spellings through the normalizer, and a second
 * drives names that must come back exactly as they went in. The two meet at letter case: "stop"
 * becomes "Stop", while "Stop" and "STOP" both pass through untouched.
 */
#include "TorvelCore/Session/EventNormalizer.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

// Many spellings may share one canonical name, so the mapping cannot be reversed:
// "beforeReadFile", "BeforeTool" and "tool_call" all end as "PreToolUse". Similar words need not
// land together either: "stop" gives "Stop", "AfterAgent" gives "AgentTurnEnded" and "agent_end"
// gives "TaskRoundComplete".
TEST(EventNormalizer, mapsAgentSpellingsToCanonicalNames) {
    struct Case { const char* agentName; const char* canonicalName; };
    const Case cases[] = {
        {"beforeSubmitPrompt", "UserPromptSubmit"},   {"beforeShellExecution", "PreToolUse"},
        {"afterShellExecution", "PostToolUse"},       {"beforeReadFile", "PreToolUse"},
        {"afterFileEdit", "PostToolUse"},             {"beforeMCPExecution", "PreToolUse"},
        {"afterMCPExecution", "PostToolUse"},         {"afterAgentThought", "Notification"},
        {"afterAgentResponse", "AfterAgentResponse"}, {"stop", "Stop"},
        {"BeforeTool", "PreToolUse"},                 {"AfterTool", "PostToolUse"},
        {"BeforeAgent", "UserPromptSubmit"},          {"AfterAgent", "AgentTurnEnded"},
        {"sessionStart", "SessionStart"},             {"sessionEnd", "SessionEnd"},
        {"userPromptSubmitted", "UserPromptSubmit"},  {"preToolUse", "PreToolUse"},
        {"postToolUse", "PostToolUse"},               {"errorOccurred", "Notification"},
        {"agentSpawn", "SessionStart"},               {"userPromptSubmit", "UserPromptSubmit"},
        {"session_start", "SessionStart"},            {"session_end", "SessionEnd"},
        {"user_prompt_submit", "UserPromptSubmit"},   {"pre_tool_use", "PreToolUse"},
        {"post_tool_use", "PostToolUse"},             {"post_tool_use_failure", "PostToolUseFailure"},
        {"permission_request", "PermissionRequest"},  {"subagent_start", "SubagentStart"},
        {"subagent_stop", "SubagentStop"},            {"pre_compact", "PreCompact"},
        {"post_compact", "PostCompact"},              {"notification", "Notification"},
        {"pre_tool_call", "PreToolUse"},              {"post_tool_call", "PostToolUse"},
        {"pre_llm_call", "UserPromptSubmit"},         {"on_session_start", "SessionStart"},
        {"on_session_end", "SessionEnd"},             {"on_session_reset", "SessionEnd"},
        {"TaskStart", "SessionStart"},                {"TaskResume", "UserPromptSubmit"},
        {"TaskComplete", "TaskRoundComplete"},        {"TaskCancel", "TaskRoundComplete"},
        {"agentStop", "Stop"},                        {"permissionRequest", "PermissionRequest"},
        {"Interrupt", "Stop"},                        {"agent_start", "UserPromptSubmit"},
        {"agent_resume", "UserPromptSubmit"},         {"prompt_submit", "UserPromptSubmit"},
        {"tool_call", "PreToolUse"},                  {"tool_result", "PostToolUse"},
        {"agent_end", "TaskRoundComplete"},           {"agent_abort", "TaskRoundComplete"},
        {"session_shutdown", "TaskRoundComplete"},    {"agent_error", "StopFailure"},
    };
    // Ties the table to its length at compile time, so a row dropped or added by accident stops
    // the build; change the number together with the rows.
    static_assert(std::size(cases) == 56);
    for (const Case& c : cases) {
        EXPECT_EQ(EventNormalizer::normalize(c.agentName), c.canonicalName) << c.agentName;
    }
}

// An unknown name is no error: "SomethingNew" and the empty string come back as given. Near misses
// count as unknown too, so "beforetool" stays as it is although "BeforeTool" becomes "PreToolUse".
TEST(EventNormalizer, returnsOtherNamesUnchanged) {
    const std::string cases[] = {
        // Canonical names map to themselves.
        "Stop", "PreToolUse", "PostToolUse", "PostToolUseFailure", "PermissionRequest", "UserPromptSubmit",
        "Notification", "SessionStart", "SessionEnd", "SubagentStart", "SubagentStop", "PreCompact", "PostCompact",
        "AgentTurnEnded", "AfterAgentResponse", "TaskRoundComplete",
        // Matching is exact: no case folding, no trimming.
        "STOP", "Stop ", " stop", "stop\n", "beforetool", "Pre_Tool_Use", "taskcancel",
        "", "SomethingNew",
    };
    for (const std::string& name : cases) {
        // The quotes in the failure message make the empty name and stray blanks or newlines
        // visible.
        EXPECT_EQ(EventNormalizer::normalize(name), name) << '"' << name << '"';
    }
}
