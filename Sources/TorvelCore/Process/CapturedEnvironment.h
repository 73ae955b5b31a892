#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

// The environment variables that locate a session's terminal. The bridge and the app
// filter through the same list so that what is captured and what is accepted agree.
namespace torvel::CapturedEnvironment {

using Environment = std::map<std::string, std::string>;

inline constexpr std::array<std::string_view, 17> keys = {
    "HERDR_ENV",       "HERDR_PANE_ID",    "HERDR_TAB_ID",         "HERDR_WORKSPACE_ID", "HERDR_SOCKET_PATH",
    "TMUX",            "TMUX_PANE",        "ZELLIJ_PANE_ID",       "WEZTERM_PANE",       "KITTY_WINDOW_ID",
    "KITTY_LISTEN_ON", "ITERM_SESSION_ID", "STY",                  "TERM_PROGRAM",       "TERM_SESSION_ID",
    "__CFBundleIdentifier",                "CLAUDE_CODE_ENTRYPOINT",
};

// The captured variables of `environment` whose values are not empty; values are kept as they are.
Environment filter(const Environment& environment);

} // namespace torvel::CapturedEnvironment
