#pragma once

#include "TorvelCore/AccountUsage/Asks/ClaudeAskTarget.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

// The environments of the usage asks' children.
namespace torvel::UsageAskEnvironment {

using Environment = std::map<std::string, std::string>;

// What a Claude ask's child never inherits: another folder, a nested session's markers, and any
// credential or endpoint that would send the ask elsewhere than the folder's own login.
inline constexpr std::array<std::string_view, 10> claudeStripped{
    "CLAUDE_CONFIG_DIR",       "CLAUDECODE",           "CLAUDE_CODE_ENTRYPOINT", "CLAUDE_CODE_SIMPLE",
    "CLAUDE_CODE_OAUTH_TOKEN", "ANTHROPIC_API_KEY",    "ANTHROPIC_AUTH_TOKEN",   "ANTHROPIC_BASE_URL",
    "CLAUDE_CODE_USE_BEDROCK", "CLAUDE_CODE_USE_VERTEX",
};

// The base without `claudeStripped`, with `CLAUDE_CONFIG_DIR` set again for an explicit folder.
Environment claude(Environment base, const ClaudeAskTarget& target);

// The base without `CODEX_HOME`, set again unless `home` is the default "~/.codex".
Environment codex(Environment base, const std::string& home, const std::string& homeDir);

} // namespace torvel::UsageAskEnvironment
