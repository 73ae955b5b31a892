#include "TorvelCore/Session/EventNormalizer.h"

#include <array>
#include <unordered_map>

namespace torvel::EventNormalizer {

namespace {

struct Spelling {
    std::string_view agentName;
    std::string_view canonicalName;
};

constexpr std::array<Spelling, 56> spellings{{
    {"beforeSubmitPrompt", "UserPromptSubmit"},
    {"beforeShellExecution", "PreToolUse"},
    {"afterShellExecution", "PostToolUse"},
    {"beforeReadFile", "PreToolUse"},
    {"afterFileEdit", "PostToolUse"},
    {"beforeMCPExecution", "PreToolUse"},
    {"afterMCPExecution", "PostToolUse"},
    {"afterAgentThought", "Notification"},
    {"afterAgentResponse", "AfterAgentResponse"},
    {"stop", "Stop"},
    {"BeforeTool", "PreToolUse"},
    {"AfterTool", "PostToolUse"},
    {"BeforeAgent", "UserPromptSubmit"},
    {"AfterAgent", "AgentTurnEnded"},
    {"sessionStart", "SessionStart"},
    {"sessionEnd", "SessionEnd"},
    {"userPromptSubmitted", "UserPromptSubmit"},
    {"preToolUse", "PreToolUse"},
    {"postToolUse", "PostToolUse"},
    {"errorOccurred", "Notification"},
    {"agentSpawn", "SessionStart"},
    {"userPromptSubmit", "UserPromptSubmit"},
    {"session_start", "SessionStart"},
    {"session_end", "SessionEnd"},
    {"user_prompt_submit", "UserPromptSubmit"},
    {"pre_tool_use", "PreToolUse"},
    {"post_tool_use", "PostToolUse"},
    {"post_tool_use_failure", "PostToolUseFailure"},
    {"permission_request", "PermissionRequest"},
    {"subagent_start", "SubagentStart"},
    {"subagent_stop", "SubagentStop"},
    {"pre_compact", "PreCompact"},
    {"post_compact", "PostCompact"},
    {"notification", "Notification"},
    {"pre_tool_call", "PreToolUse"},
    {"post_tool_call", "PostToolUse"},
    {"pre_llm_call", "UserPromptSubmit"},
    {"on_session_start", "SessionStart"},
    {"on_session_end", "SessionEnd"},
    {"on_session_reset", "SessionEnd"},
    {"TaskStart", "SessionStart"},
    {"TaskResume", "UserPromptSubmit"},
    {"TaskComplete", "TaskRoundComplete"},
    {"TaskCancel", "TaskRoundComplete"},
    {"agentStop", "Stop"},
    {"permissionRequest", "PermissionRequest"},
    {"Interrupt", "Stop"},
    {"agent_start", "UserPromptSubmit"},
    {"agent_resume", "UserPromptSubmit"},
    {"prompt_submit", "UserPromptSubmit"},
    {"tool_call", "PreToolUse"},
    {"tool_result", "PostToolUse"},
    {"agent_end", "TaskRoundComplete"},
    {"agent_abort", "TaskRoundComplete"},
    {"session_shutdown", "TaskRoundComplete"},
    {"agent_error", "StopFailure"},
}};

} // namespace

std::string normalize(std::string_view eventName) {
    // Every hook event is normalised several times on its way in: one hash lookup, not a walk.
    static const std::unordered_map<std::string_view, std::string_view> canonical = [] {
        std::unordered_map<std::string_view, std::string_view> names;
        for (const Spelling& spelling : spellings) names.emplace(spelling.agentName, spelling.canonicalName);
        return names;
    }();
    const auto found = canonical.find(eventName);
    return std::string(found == canonical.end() ? eventName : found->second);
}

} // namespace torvel::EventNormalizer
