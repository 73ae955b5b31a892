/*
 * Checks when a process gives enough evidence of the terminal it runs in. terminalWitness takes a
 * pid, an optional start, a terminal name and an environment. It gives a witness only if the pid
 * is positive, the name denotes a particular terminal and some variable places it. The witness
 * holds the full device path and a reduced environment.
 */
#include "TorvelCore/Claude/ClaudeAgentListTerminalWitnessRule.h"

#include <gtest/gtest.h>

using namespace torvel;
using Environment = std::map<std::string, std::string>;

TEST(ClaudeAgentListTerminalWitnessRule, needsAPidATerminalAndAVariableThatPlacesIt) {
    const TimePoint start = timePointFromSecondsSince1970(1'700'000'000);
    // Covers the filter in one go: PATH and HOME are not kept keys, TMUX_PANE is dropped because
    // it is empty, and " 3" is kept with its space.
    const Environment terminal{{"TERM_PROGRAM", "kitty"}, {"TMUX_PANE", ""}, {"PATH", "/usr/bin"},
                               {"HOME", "/home/me"}, {"KITTY_WINDOW_ID", " 3"}};
    const Environment kept{{"TERM_PROGRAM", "kitty"}, {"KITTY_WINDOW_ID", " 3"}};
    const struct {
        const char* name;
        std::int32_t pid;
        std::optional<std::string> tty;
        // TMUX or STY alone does not place a terminal, but TMUX is kept once TMUX_PANE does.
        std::optional<Environment> environment;
        std::optional<std::string> witnessTTY;
        Environment witnessEnvironment;
    } cases[] = {
        {"bare name", 42, "ttys004", terminal, "/dev/ttys004", kept},
        {"device path", 42, "/dev/pts/3", terminal, "/dev/pts/3", kept},
        {"pid 0", 0, "/dev/pts/3", terminal, std::nullopt, {}},
        {"pid -1", -1, "/dev/pts/3", terminal, std::nullopt, {}},
        {"no terminal", 42, "??", terminal, std::nullopt, {}},
        {"question mark", 42, "?", terminal, std::nullopt, {}},
        {"the generic terminal", 42, "/dev/tty", terminal, std::nullopt, {}},
        {"empty name", 42, "", terminal, std::nullopt, {}},
        {"no name", 42, std::nullopt, terminal, std::nullopt, {}},
        {"no environment", 42, "/dev/pts/3", std::nullopt, std::nullopt, {}},
        {"only multiplexer sockets", 42, "/dev/pts/3",
         Environment{{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"STY", "123.pts-3"}}, std::nullopt, {}},
        {"only empty placing values", 42, "/dev/pts/3", Environment{{"TMUX_PANE", ""}, {"HERDR_ENV", "1"}},
         std::nullopt, {}},
        {"pane with its socket", 42, "/dev/pts/3",
         Environment{{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"TMUX_PANE", "%4"}, {"SHELL", "/bin/sh"}}, "/dev/pts/3",
         Environment{{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"TMUX_PANE", "%4"}}},
    };
    for (const auto& c : cases) {
        const auto witness = ClaudeAgentList::terminalWitness(c.pid, start, c.tty, c.environment);
        // An ASSERT, because the row's expected path is dereferenced below.
        ASSERT_EQ(witness.has_value(), c.witnessTTY.has_value()) << c.name;
        if (!witness) continue;
        EXPECT_EQ(*witness, (ClaudeAgentList::TerminalWitness{c.pid, start, *c.witnessTTY, c.witnessEnvironment}))
            << c.name;
    }
}

TEST(ClaudeAgentListTerminalWitnessRule, keepsAnUnknownStartAndTellsStartsApart) {
    const Environment environment{{"WEZTERM_PANE", "7"}};
    const auto withoutStart = ClaudeAgentList::terminalWitness(42, std::nullopt, "pts/1", environment);
    ASSERT_TRUE(withoutStart.has_value());
    EXPECT_EQ(withoutStart->processStart, std::nullopt);
    // Same process number and terminal, so the start alone must make the two unequal.
    EXPECT_NE(withoutStart, ClaudeAgentList::terminalWitness(42, timePointFromSecondsSince1970(5), "pts/1", environment));
}

TEST(ClaudeAgentListTerminalWitnessRule, placingKeysAreAmongTheKeptOnes) {
    // The counts are pinned, so adding or removing a key means changing them here too.
    EXPECT_EQ(ClaudeAgentList::terminalWitnessKeys.size(), 23u);
    EXPECT_EQ(ClaudeAgentList::terminalIdentityKeys.size(), 12u);
    // Otherwise a variable could place the terminal and then be missing from the witness.
    for (std::string_view key : ClaudeAgentList::terminalIdentityKeys) {
        EXPECT_NE(std::find(ClaudeAgentList::terminalWitnessKeys.begin(), ClaudeAgentList::terminalWitnessKeys.end(), key),
                  ClaudeAgentList::terminalWitnessKeys.end())
            << key;
    }
}
