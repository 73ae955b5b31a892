/*
 * Turns an agent's state into the lines and controls of its row, without reading anything else.
 * Claude takes its own branches, with a separate hooks line and button. The failure keys chosen by
 * the two key functions come back in through State, where the removal key also changes what the
 * Claude line shows.
 */
#include "TorvelCore/SettingsUI/CLIStatusRowLines.h"

namespace torvel {

namespace {

constexpr std::string_view removeFailedKey = "hooks_remove_failed";

} // namespace

CLIStatusRowLines CLIStatusRowLines::of(const State& state) {
    const bool claude = state.source == "claude";
    CLIStatusRowLines lines;
    lines.showsSwitch = state.exists;
    lines.switchLabelledSessions = claude;
    if (state.source == "codex" && state.exists) lines.codexLine = state.enabled ? CodexLine::trust : CodexLine::detected;

    // The order matters: a missing agent is reported as not detected even if its hooks are still
    // installed. An existing Claude without installed hooks gets no status line here, as its hooks
    // line covers that.
    if (!state.exists)
        lines.statusLine = StatusLine::notDetected;
    else if (state.installedNow)
        lines.statusLine = StatusLine::configPath;
    else if (state.enabled && !claude)
        lines.statusLine = StatusLine::hooksNotInstalled;

    // An absent failure key compares unequal. After a failed removal with no hooks found, the
    // status text is left out rather than claiming "not installed", and the button still offers
    // removal.
    const bool removeFailed = state.failureKey == removeFailedKey;
    if (claude && state.exists) {
        lines.showsClaudeHooksLine = true;
        if (state.hooksPresent)
            lines.claudeHooksStatusKey = "hooks_installed";
        else if (!removeFailed)
            lines.claudeHooksStatusKey = "cli_hooks_not_installed";
        lines.canRemoveHooks = state.hooksPresent || removeFailed;
    }
    lines.failureKey = state.failureKey;
    lines.showsFailureRemove = state.failureKey && !claude && !state.enabled;
    return lines;
}

std::string_view CLIStatusRowLines::switchFailureKey(std::string_view source, bool switchingOn) {
    if (source == "codex") return switchingOn ? "onboarding_codex_error" : "onboarding_codex_disconnect_error";
    return switchingOn ? "install_failed" : removeFailedKey;
}

std::string_view CLIStatusRowLines::claudeHooksFailureKey(bool switchingOn) {
    return switchingOn ? "install_failed" : removeFailedKey;
}

} // namespace torvel
