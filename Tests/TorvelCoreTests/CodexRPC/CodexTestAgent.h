#pragma once

#include "Support/TemporaryFolder.h"
#include "Support/TestAgents.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// The real codex program of the test agents (scripts/install-test-agents), run offline in a home
// and a Codex home of its own, so nothing of the user's is read or written. Its `.bin/codex` is a
// node wrapper around the real program, which is why its processes are found by their Codex home.
class CodexTestAgent {
public:
    CodexTestAgent() {
        std::filesystem::create_directories(home.file("codex"));
        std::filesystem::create_directories(home.file("user"));
    }

    static std::string program() { return TestAgents::program("codex"); }

    // Why the real codex cannot run here, or nothing when it can.
    static std::optional<std::string> missingReason() { return TestAgents::missingReason("codex"); }

    // Without CODEX_HOME, Codex would write ~/.codex.
    std::map<std::string, std::string> environment() const {
        return {{"HOME", home.file("user")},
                {"CODEX_HOME", codexHome()},
                {"PATH", "/usr/local/bin:/usr/bin:/bin"},
                {"TERM", "dumb"},
                {"NO_COLOR", "1"}};
    }
    std::string codexHome() const { return home.file("codex"); }
    std::string controlSocket() const { return codexHome() + "/app-server-control/app-server-control.sock"; }

    // The processes that run with this Codex home.
    std::vector<pid_t> processes() const { return processesWith(codexHome()); }
    // The processes that run with the Codex home, whoever made it: the background app-server an
    // interactive Codex starts outlives its terminal.
    static std::vector<pid_t> processesWith(const std::string& codexHome) {
        std::vector<pid_t> found;
        const std::string marker = "CODEX_HOME=" + codexHome;
        DIR* proc = ::opendir("/proc");
        if (proc == nullptr) return found;
        while (const dirent* entry = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream environ("/proc/" + std::string(entry->d_name) + "/environ", std::ios::binary);
            std::string variable;
            while (std::getline(environ, variable, '\0')) {
                if (variable == marker) {
                    found.push_back(pid);
                    break;
                }
            }
        }
        ::closedir(proc);
        return found;
    }

    TemporaryFolder home{"torvel-codex-agent"};
};

} // namespace torvel::testing
