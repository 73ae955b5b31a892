#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// The host facts the terminal half of the context capture reads. The lookups are called only when
// their key is wanted: asking tmux costs a child process, the others a system call or a /proc read.
struct TerminalSources {
    std::map<std::string, std::string> environment;
    // The folder the bridge runs in, or none.
    std::function<std::optional<std::string>()> currentDirectory = [] { return std::optional<std::string>(); };
    // The agent's terminal device path, or the empty text.
    std::function<std::string()> terminalDevice = [] { return std::string(); };
    // The client tty tmux reports for a pane, or none.
    std::function<std::optional<std::string>(const std::string& pane)> tmuxClientTTY = [](const std::string&) {
        return std::optional<std::string>();
    };
};

} // namespace torvel
