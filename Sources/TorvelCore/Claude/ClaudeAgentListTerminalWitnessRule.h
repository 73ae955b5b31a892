#pragma once

#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Support/Time.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::ClaudeAgentList {

// The variables a terminal witness keeps of a listed process's environment, in this order.
inline constexpr std::array<std::string_view, 23> terminalWitnessKeys{
    "HERDR_ENV",        "HERDR_PANE_ID",         "HERDR_TAB_ID",     "HERDR_WORKSPACE_ID",
    "HERDR_SOCKET_PATH", "TMUX",                 "TMUX_PANE",        "ZELLIJ_PANE_ID",
    "WEZTERM_PANE",     "KITTY_WINDOW_ID",       "KITTY_LISTEN_ON",  "ITERM_SESSION_ID",
    "STY",              "TERM_PROGRAM",          "TERM_SESSION_ID",  "__CFBundleIdentifier",
    "CLAUDE_CODE_ENTRYPOINT", "CMUX_SURFACE_ID", "CMUX_WORKSPACE_ID", "ZELLIJ_SESSION_NAME",
    "SUPERSET_WORKSPACE_ID", "SUPERSET_PANE_ID", "SUPERSET_TERMINAL_ID"};

// Those that on their own place a process in a terminal app or pane.
inline constexpr std::array<std::string_view, 12> terminalIdentityKeys{
    "TERM_PROGRAM",    "__CFBundleIdentifier", "HERDR_PANE_ID",   "TMUX_PANE",
    "ZELLIJ_PANE_ID",  "WEZTERM_PANE",         "KITTY_WINDOW_ID", "ITERM_SESSION_ID",
    "CMUX_SURFACE_ID", "SUPERSET_WORKSPACE_ID", "SUPERSET_PANE_ID", "SUPERSET_TERMINAL_ID"};

// Where a listed process runs, from what the process table says of it; none unless it has a
// terminal device and at least one variable that places it in a terminal app or pane.
std::optional<TerminalWitness> terminalWitness(std::int32_t pid, std::optional<TimePoint> processStart,
                                               std::optional<std::string_view> ttyName,
                                               const std::optional<std::map<std::string, std::string>>& environment);

} // namespace torvel::ClaudeAgentList
