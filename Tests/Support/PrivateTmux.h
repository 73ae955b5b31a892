#pragma once

#include "TorvelCore/Process/CommandRunner.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A tmux server on a socket of its own, and everything its terminals started, gone with the value:
// where the tests run the agents' terminal interfaces, typed to and read as a user would.
class PrivateTmux {
public:
    // The system's tmux, or none.
    static std::optional<std::string> program() {
        for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux"}) {
            if (::access(path, X_OK) == 0) return path;
        }
        return std::nullopt;
    }

    PrivateTmux(std::string program, std::string socket) : tmux(std::move(program)), socket(std::move(socket)) {}
    ~PrivateTmux() { run({"kill-server"}); }
    PrivateTmux(const PrivateTmux&) = delete;
    PrivateTmux& operator=(const PrivateTmux&) = delete;

    // A detached terminal running the command line in the folder.
    bool start(const std::string& name, const std::string& folder, const std::string& commandLine) const {
        return run({"new-session", "-d", "-s", name, "-x", "200", "-y", "50", "-c", folder, commandLine});
    }
    // Keys as tmux names them ("Enter", "Escape", "BTab", "C-c"), or text typed literally.
    bool sendKeys(const std::string& name, const std::string& keys) const { return run({"send-keys", "-t", name, keys}); }
    bool type(const std::string& name, const std::string& text) const { return run({"send-keys", "-t", name, "-l", text}); }
    // What the terminal shows now; empty once it is gone.
    std::string screen(const std::string& name) const {
        return result({"capture-pane", "-p", "-t", name}).standardOutput;
    }

private:
    CommandResult result(std::vector<std::string> arguments) const {
        CommandRequest request;
        request.executable = tmux;
        request.arguments = {"-S", socket};
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        request.environment = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"TERM", "xterm-256color"}};
        request.timeLimit = 30;
        return CommandRunner().run(request);
    }
    bool run(std::vector<std::string> arguments) const { return result(std::move(arguments)).succeeded(); }

    std::string tmux;
    std::string socket;
};

} // namespace torvel::testing
