#pragma once

#include "Support/TestAgents.h"

#include <map>
#include <optional>
#include <string>

// The real Claude Code of the test agents, run in a home of the test's own against a loopback
// stand-in of its model API, so nothing of the user's is read.
namespace torvel::testing::ClaudeTestAgent {

inline std::string program() { return TestAgents::program("claude"); }

inline std::optional<std::string> missingReason() { return TestAgents::missingReason("claude"); }

// Its environment with `home` as the home folder and `baseURL` as its model API.
inline std::map<std::string, std::string> environment(const std::string& home, const std::string& baseURL) {
    return {{"HOME", home},
            {"PATH", "/usr/bin:/bin"},
            {"ANTHROPIC_BASE_URL", baseURL},
            {"ANTHROPIC_API_KEY", "sk-test-stand-in"},
            {"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1"},
            {"DISABLE_AUTOUPDATER", "1"}};
}

} // namespace torvel::testing::ClaudeTestAgent
