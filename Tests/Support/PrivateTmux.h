#pragma once

#include "TorvelCore/Process/CommandRunner.h"

#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A tmux server on a socket of its own, for the agents' terminal programs; it and everything its
// terminals started go with the value.
class PrivateTmux {
public:
    PrivateTmux(std::string program, std::string socket) : program(std::move(program)), socket(std::move(socket)) {}
    ~PrivateTmux() { run({"kill-server"}); }
    PrivateTmux(const PrivateTmux&) = delete;
    PrivateTmux& operator=(const PrivateTmux&) = delete;

    // The system's tmux; none when it is not installed (scripts/install-deps installs it).
    static std::optional<std::string> installed() {
        for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux"}) {
            if (::access(path, X_OK) == 0) return path;
        }
        return std::nullopt;
    }

    // A detached terminal running the command line in the folder.
    bool start(const std::string& name, const std::string& folder, const std::string& commandLine) const {
        return run({"new-session", "-d", "-s", name, "-x", "120", "-y", "40", "-c", folder, commandLine});
    }

    // Types into the terminal: text as it stands, then the named keys ("Enter", "Escape").
    bool type(const std::string& name, const std::string& text, const std::vector<std::string>& keys = {"Enter"}) const {
        if (!text.empty() && !run({"send-keys", "-t", name, "-l", text})) return false;
        for (const std::string& key : keys) {
            if (!run({"send-keys", "-t", name, key})) return false;
        }
        return true;
    }

    // What the terminal shows; empty when it cannot be read.
    std::string screen(const std::string& name) const { return output({"capture-pane", "-p", "-t", name}); }

private:
    CommandResult command(std::vector<std::string> arguments) const {
        CommandRequest request;
        request.executable = program;
        request.arguments = {"-S", socket};
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        request.environment = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"TERM", "xterm-256color"}};
        request.timeLimit = 30;
        return CommandRunner().run(request);
    }
    bool run(std::vector<std::string> arguments) const { return command(std::move(arguments)).succeeded(); }
    std::string output(std::vector<std::string> arguments) const {
        const CommandResult result = command(std::move(arguments));
        return result.succeeded() ? result.standardOutput : std::string();
    }

    std::string program;
    std::string socket;
};

} // namespace torvel::testing
