/*
 * Checks the filter that reduces an environment to the variables describing the terminal and
 * session. One test covers which names and values are dropped, and the other compares
 * CapturedEnvironment::keys with a list written out here.
 */
#include "TorvelCore/Process/CapturedEnvironment.h"

#include <gtest/gtest.h>

using namespace torvel;
using CapturedEnvironment::Environment;

namespace {

// The order counts, since the last test compares this list with keys index by index; a new key has
// to be added to both at the same position.
const char* const terminalVariables[] = {
    "HERDR_ENV",       "HERDR_PANE_ID",    "HERDR_TAB_ID", "HERDR_WORKSPACE_ID", "HERDR_SOCKET_PATH",    "TMUX",
    "TMUX_PANE",       "ZELLIJ_PANE_ID",   "WEZTERM_PANE", "KITTY_WINDOW_ID",    "KITTY_LISTEN_ON",      "ITERM_SESSION_ID",
    "STY",             "TERM_PROGRAM",     "TERM_SESSION_ID", "__CFBundleIdentifier", "CLAUDE_CODE_ENTRYPOINT",
};

} // namespace

TEST(CapturedEnvironment, keepsOnlyTerminalVariablesWithValues) {
    struct Case {
        const char* name;
        Environment input;
        Environment expected;
    };
    // Only a truly empty value is dropped: STY with two spaces stays, and the newline after kitty
    // is not trimmed.
    const Case cases[] = {
        {"other and empty variables dropped",
         {{"TMUX", "/tmp/tmux-1000/default,42,0"}, {"TMUX_PANE", ""}, {"PATH", "/usr/bin"}, {"HOME", "/home/me"}},
         {{"TMUX", "/tmp/tmux-1000/default,42,0"}}},
        {"names are case-sensitive", {{"tmux", "x"}, {"Term_Program", "kitty"}}, {}},
        {"values are kept untrimmed", {{"STY", "  "}, {"TERM_PROGRAM", " kitty\n"}},
         {{"STY", "  "}, {"TERM_PROGRAM", " kitty\n"}}},
        {"an empty environment", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CapturedEnvironment::filter(c.input), c.expected) << c.name;
}

TEST(CapturedEnvironment, capturesEveryTerminalVariableInOrder) {
    Environment all;
    for (const char* name : terminalVariables) all[name] = std::string("value of ") + name;
    all["SHELL"] = "/bin/zsh";
    Environment expected = all;
    expected.erase("SHELL");
    // With every listed variable set, SHELL must be the only loss.
    EXPECT_EQ(CapturedEnvironment::filter(all), expected);

    // Equal lengths are required before the loop indexes keys.
    ASSERT_EQ(CapturedEnvironment::keys.size(), std::size(terminalVariables));
    for (std::size_t i = 0; i < std::size(terminalVariables); ++i) {
        EXPECT_EQ(CapturedEnvironment::keys[i], terminalVariables[i]);
    }
}
