#pragma once

#include "TorvelCore/Process/CommandRunner.h"

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A tmux server on a socket of its own, and everything its terminals started, gone with the value.
class PrivateTmux {
public:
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
    // What the terminal shows now.
    std::string screen(const std::string& name) const { return output({"capture-pane", "-p", "-t", name}); }
    // The process the terminal runs first (the command line's own, when it execs).
    std::optional<int> panePid(const std::string& name) const {
        const std::string text = output({"display-message", "-p", "-t", name, "#{pane_pid}"});
        try {
            return std::stoi(text);
        } catch (...) {
            return std::nullopt;
        }
    }
    // Keys typed into the terminal, as tmux names them ("Enter", "Escape") or as literal text.
    bool type(const std::string& name, const std::vector<std::string>& keys) const {
        std::vector<std::string> arguments{"send-keys", "-t", name};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        return run(arguments);
    }
    // A line typed into the terminal: the text as it stands, then the named keys.
    bool typeLine(const std::string& name, const std::string& text, const std::vector<std::string>& keys = {"Enter"}) const {
        if (!text.empty() && !run({"send-keys", "-t", name, "-l", text})) return false;
        for (const std::string& key : keys) {
            if (!run({"send-keys", "-t", name, key})) return false;
        }
        return true;
    }

    // Waits up to the seconds it is given for the condition, doing the test's other work meanwhile.
    using Wait = std::function<bool(const std::function<bool()>& condition, double seconds)>;
    // Presses the key until `done` holds, each press given `eachSeconds` to show and all of it
    // `seconds`: an agent's screen takes a key only once it has settled (its box on the text typed,
    // a dialog drawn), and a press before that is lost.
    bool pressUntil(const std::string& name, const std::string& key, const std::function<bool()>& done,
                    const Wait& waitUntil, double seconds, double eachSeconds = 2) const {
        return waitUntil(
            [&] {
                if (done()) return true;
                type(name, {key});
                return waitUntil(done, eachSeconds);
            },
            seconds);
    }

private:
    CommandResult call(std::vector<std::string> arguments) const {
        CommandRequest request;
        request.executable = tmux;
        request.arguments = {"-S", socket};
        request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
        request.environment = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"}, {"TERM", "xterm-256color"}};
        request.timeLimit = 30;
        return CommandRunner().run(request);
    }
    bool run(std::vector<std::string> arguments) const { return call(std::move(arguments)).succeeded(); }
    std::string output(std::vector<std::string> arguments) const { return call(std::move(arguments)).standardOutput; }

    std::string tmux;
    std::string socket;
};

} // namespace torvel::testing
