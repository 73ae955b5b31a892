#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

// The real agents that scripts/install-test-agents installs from npm into a cache folder outside
// the repository (TORVEL_TEST_AGENTS_DIR names another).
namespace torvel::testing::TestAgents {

inline std::string folder() {
    if (const char* named = std::getenv("TORVEL_TEST_AGENTS_DIR"); named && *named) return named;
    const passwd* user = ::getpwuid(::getuid());
    return std::string(user && user->pw_dir ? user->pw_dir : "") + "/.cache/torvel-test-agents";
}

inline std::string program(const std::string& name) { return folder() + "/node_modules/.bin/" + name; }

// Why the agent's program cannot run here (the installer's own note when it could not get the
// agents), or nothing when it can.
inline std::optional<std::string> missingReason(const std::string& name) {
    if (::access(program(name).c_str(), X_OK) == 0) return std::nullopt;
    std::ifstream note(folder() + "/not-installed.txt");
    std::string line;
    if (note && std::getline(note, line) && !line.empty()) return line;
    return name + " is not installed in " + folder() + ": run scripts/install-test-agents";
}

} // namespace torvel::testing::TestAgents
