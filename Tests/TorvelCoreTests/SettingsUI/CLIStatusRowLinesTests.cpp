/*
 * Tests the choice of lines, buttons and text keys for one agent's row in the status list. A plain
 * state goes in, with presence, switch, installation, hooks and last failure, and one set of lines
 * comes out. Presence is decided first, since an agent that is not on the computer shows neither a
 * switch nor its special lines. Claude Code and Codex each have a line of their own beside the
 * general status line.
 */
#include "TorvelCore/SettingsUI/CLIStatusRowLines.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Lines = CLIStatusRowLines;
using State = CLIStatusRowLines::State;

// The flags default to false and the failure to none, so each case spells out only what it depends
// on.
State state(std::string source, bool exists, bool enabled = false, bool installedNow = false, bool hooksPresent = false,
            std::optional<std::string> failureKey = std::nullopt) {
    return {.source = std::move(source), .exists = exists, .enabled = enabled, .installedNow = installedNow,
            .hooksPresent = hooksPresent, .failureKey = std::move(failureKey)};
}

TEST(CLIStatusRowLines, statusLineFollowsPresenceSwitchAndInstallation) {
    struct Case {
        State state;
        Lines::StatusLine line;
        bool showsSwitch;
    };
    // In the first case the switch is on but the agent is absent, and absence wins. For a present
    // agent that is switched on, installedNow chooses between the configuration path and the
    // notice about missing hooks.
    const Case cases[] = {
        {state("gemini", false, true), Lines::StatusLine::notDetected, false},
        {state("gemini", true, true, true), Lines::StatusLine::configPath, true},
        {state("gemini", true, true), Lines::StatusLine::hooksNotInstalled, true},
        {state("gemini", true, false), Lines::StatusLine::nothing, true},
        // Claude Code's hooks line speaks for its hooks instead.
        {state("claude", true, true), Lines::StatusLine::nothing, true},
        {state("claude", false), Lines::StatusLine::notDetected, false},
    };
    for (const Case& c : cases) {
        const Lines lines = Lines::of(c.state);
        EXPECT_EQ(lines.statusLine, c.line) << c.state.source << c.state.exists << c.state.enabled;
        EXPECT_EQ(lines.showsSwitch, c.showsSwitch);
    }
}

TEST(CLIStatusRowLines, codexShowsDetectedWhileOffAndTrustWhileOn) {
    EXPECT_EQ(Lines::of(state("codex", true, false)).codexLine, Lines::CodexLine::detected);
    EXPECT_EQ(Lines::of(state("codex", true, true)).codexLine, Lines::CodexLine::trust);
    // A stored switch does not bring up the trust line while Codex itself is absent.
    EXPECT_EQ(Lines::of(state("codex", false, true)).codexLine, Lines::CodexLine::nothing);
    EXPECT_EQ(Lines::of(state("gemini", true)).codexLine, Lines::CodexLine::nothing);
}

TEST(CLIStatusRowLines, claudeHooksButtonKeepsOfferingRemovalAfterAFailedRemoval) {
    const Lines present = Lines::of(state("claude", true, true, false, true));
    EXPECT_TRUE(present.switchLabelledSessions);
    EXPECT_EQ(present.claudeHooksStatusKey, "hooks_installed");
    EXPECT_TRUE(present.canRemoveHooks);

    const Lines gone = Lines::of(state("claude", true, true));
    EXPECT_EQ(gone.claudeHooksStatusKey, "cli_hooks_not_installed");
    EXPECT_FALSE(gone.canRemoveHooks);

    // Hooks read as not present here, yet removal stays on offer because the last removal failed
    // and the user needs a way to try again. The status text gives way to the failure.
    const Lines failed =
        Lines::of(state("claude", true, true, false, false, "hooks_remove_failed"));
    EXPECT_EQ(failed.claudeHooksStatusKey, std::nullopt);
    EXPECT_TRUE(failed.canRemoveHooks);
    // The removal button belongs to the hooks line in this state, so the failure line does not
    // show a second one.
    EXPECT_FALSE(failed.showsFailureRemove);
    EXPECT_FALSE(Lines::of(state("claude", false)).showsClaudeHooksLine);
}

TEST(CLIStatusRowLines, failureLineOffersRemovalOnlyForAnAgentSwitchedOff) {
    const Lines off = Lines::of(state("gemini", true, false, false, false, "hooks_remove_failed"));
    EXPECT_EQ(off.failureKey, "hooks_remove_failed");
    EXPECT_TRUE(off.showsFailureRemove);
    // While the switch is on, a failure is shown without a removal button.
    EXPECT_FALSE(Lines::of(state("gemini", true, true, false, false, "install_failed"))
                     .showsFailureRemove);
    EXPECT_FALSE(Lines::of(state("gemini", true)).showsFailureRemove);
}

TEST(CLIStatusRowLines, failureKeysNameCodexOnItsOwn) {
    // The flag is the direction of the change: true picks the key for a failed switching on, false
    // the one for a failed switching off.
    EXPECT_EQ(Lines::switchFailureKey("codex", true), "onboarding_codex_error");
    EXPECT_EQ(Lines::switchFailureKey("codex", false), "onboarding_codex_disconnect_error");
    EXPECT_EQ(Lines::switchFailureKey("gemini", true), "install_failed");
    EXPECT_EQ(Lines::switchFailureKey("gemini", false), "hooks_remove_failed");
    EXPECT_EQ(Lines::claudeHooksFailureKey(false), "hooks_remove_failed");
}

} // namespace
} // namespace torvel
