#pragma once

#include "TorvelCore/Process/CommandRunner.h"

#include <unistd.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// A tmux server on a socket of its own, for running an agent's terminal interface; the server and
// everything its terminals started go with the value.
class PrivateTmux {
public:
    PrivateTmux(std::string program, std::string socket) : program(std::move(program)), socket(std::move(socket)) {}
    ~PrivateTmux() { run({"kill-server"}); }
    PrivateTmux(const PrivateTmux&) = delete;
    PrivateTmux& operator=(const PrivateTmux&) = delete;

    // The machine's tmux; none when it is not installed (scripts/install-deps installs it).
    static std::optional<std::string> installedProgram() {
        for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux"}) {
            if (::access(path, X_OK) == 0) return std::string(path);
        }
        return std::nullopt;
    }

    // A detached terminal running the command line in the folder.
    bool start(const std::string& name, const std::string& folder, const std::string& commandLine) const {
        return run({"new-session", "-d", "-s", name, "-x", "160", "-y", "50", "-c", folder, commandLine});
    }

    // Types the text as it stands, then the keys named (tmux's names: "Enter", "Escape", ...).
    bool type(const std::string& name, const std::string& text) const { return run({"send-keys", "-t", name, "-l", text}); }
    bool press(const std::string& name, const std::string& key) const { return run({"send-keys", "-t", name, key}); }

    // What the terminal shows now.
    std::string screen(const std::string& name) const { return output({"capture-pane", "-p", "-t", name}).value_or(""); }

    // The process the terminal runs its command line in.
    std::optional<std::int32_t> process(const std::string& name) const {
        const std::optional<std::string> pid = output({"list-panes", "-t", name, "-F", "#{pane_pid}"});
        if (!pid || pid->empty()) return std::nullopt;
        return static_cast<std::int32_t>(std::stol(*pid));
    }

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
    std::optional<std::string> output(std::vector<std::string> arguments) const {
        CommandResult result = command(std::move(arguments));
        if (!result.succeeded()) return std::nullopt;
        return std::move(result.standardOutput);
    }

    std::string program;
    std::string socket;
};

} // namespace torvel::testing
