#pragma once

#include "Support/TestAgents.h"
#include "TorvelCore/Installer/ClaudeVersionDetector.h"
#include "TorvelCore/Process/CommandRunner.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The real Claude Code of the test agents, run in a home of the test's own against a loopback
// stand-in of its model API, so nothing of the user's is read.
namespace torvel::testing::ClaudeTestAgent {

inline constexpr const char* apiKey = "sk-test-stand-in";

inline std::string program() { return TestAgents::program("claude"); }

inline std::optional<std::string> missingReason() { return TestAgents::missingReason("claude"); }

// Its environment with `home` as the home folder and `baseURL` as its model API.
inline std::map<std::string, std::string> environment(const std::string& home, const std::string& baseURL) {
    return {{"HOME", home},
            {"PATH", "/usr/bin:/bin"},
            {"ANTHROPIC_BASE_URL", baseURL},
            {"ANTHROPIC_API_KEY", apiKey},
            {"CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "1"},
            {"DISABLE_AUTOUPDATER", "1"}};
}

// The version it says it is, as the app's installer reads it.
inline std::optional<std::string> version() {
    CommandRequest request;
    request.executable = program();
    request.arguments = {"--version"};
    request.environment = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"DISABLE_AUTOUPDATER", "1"}};
    request.timeLimit = 30;
    const CommandResult result = CommandRunner().run(request);
    if (!result.succeeded()) return std::nullopt;
    return ClaudeVersionDetector::versionFromOutput(result.standardOutput);
}

// The program laid out in `home` as Claude Code's own installer keeps it, named by its version
// ("~/.local/share/claude/versions/2.1.358"), to be started by that path as users start it: a hard
// link where both folders share a file system, else a copy. None when its version cannot be read.
inline std::optional<std::string> installerRelease(const std::string& home) {
    const std::optional<std::string> release = version();
    if (!release) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(home) / ".local/share/claude/versions";
    const std::filesystem::path path = folder / *release;
    std::error_code failed;
    const std::filesystem::path installed = std::filesystem::canonical(program(), failed);
    if (failed) return std::nullopt;
    std::filesystem::create_directories(folder, failed);
    std::filesystem::create_hard_link(installed, path, failed);
    if (failed && !std::filesystem::copy_file(installed, path, failed)) return std::nullopt;
    return path.string();
}

// What a user's first interactive run leaves in its state file, so that it starts straight into
// its prompt box: the onboarding done (which would reach its servers first), the API key of
// `environment` approved, and the folders trusted.
inline void answerFirstRun(const std::string& home, const std::vector<std::string>& folders) {
    nlohmann::json projects = nlohmann::json::object();
    for (const std::string& folder : folders) projects[folder] = {{"hasTrustDialogAccepted", true}};
    const nlohmann::json state = {{"hasCompletedOnboarding", true},
                                  {"customApiKeyResponses", {{"approved", {apiKey}}, {"rejected", nlohmann::json::array()}}},
                                  {"projects", projects}};
    std::ofstream(home + "/.claude.json") << state.dump(2);
}

} // namespace torvel::testing::ClaudeTestAgent
