#pragma once

#include <string_view>

// What Claude Code writes into the environment of the processes a session starts.
namespace torvel::ClaudeChildLink {

inline constexpr std::string_view childSessionKey = "CLAUDE_CODE_CHILD_SESSION";  // "1" below a session
inline constexpr std::string_view parentSessionKey = "CLAUDE_CODE_SESSION_ID";
inline constexpr std::string_view parentPidKey = "CLAUDE_PID";                    // the session's `claude`
inline constexpr std::string_view sessionKindKey = "CLAUDE_CODE_SESSION_KIND";    // "bg" for a background job
inline constexpr std::string_view backgroundSourceKey = "CLAUDE_BG_SOURCE";       // "spare" for a spare

} // namespace torvel::ClaudeChildLink
