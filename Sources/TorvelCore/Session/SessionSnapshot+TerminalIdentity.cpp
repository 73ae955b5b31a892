/*
 * Copies terminal coordinates from an environment map into the session's optional fields, and
 * clears them again. Filling leaves a field alone once it holds a value, so among several
 * environments the first to supply a coordinate wins, and a second call with the same map changes
 * nothing. Before a session takes on another terminal, `forgetTerminalIdentity` has to run, or
 * coordinates of both terminals would be mixed.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

namespace {

std::optional<std::string> nonEmptyValue(const std::map<std::string, std::string>& environment,
                                         const std::string& name) {
    const auto found = environment.find(name);
    // A variable set to nothing counts as missing, so the field stays open for a later
    // environment.
    if (found == environment.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

void fillIfAbsent(std::optional<std::string>& field, std::optional<std::string> value) {
    if (!field && value) field = std::move(value);
}

} // namespace

void SessionSnapshot::fillTerminalFields(const std::map<std::string, std::string>& fromEnvironment) {
    const auto& env = fromEnvironment;
    fillIfAbsent(termApp, nonEmptyValue(env, "TERM_PROGRAM"));
    fillIfAbsent(termBundleId, nonEmptyValue(env, "__CFBundleIdentifier"));
    if (!itermSessionId) {
        // The variable reads "w0t0p0:<id>"; only the part after the first colon names the session.
        if (std::optional<std::string> value = nonEmptyValue(env, "ITERM_SESSION_ID")) {
            const std::size_t colon = value->find(':');
            // "w0t0p0:ABC" gives "ABC", and a value without a colon is taken whole.
            itermSessionId = colon == std::string::npos ? *value : value->substr(colon + 1);
        }
    }
    fillIfAbsent(kittyWindowId, nonEmptyValue(env, "KITTY_WINDOW_ID"));
    fillIfAbsent(tmuxEnv, nonEmptyValue(env, "TMUX"));
    fillIfAbsent(tmuxPane, nonEmptyValue(env, "TMUX_PANE"));
    fillIfAbsent(cmuxSurfaceId, nonEmptyValue(env, "CMUX_SURFACE_ID"));
    fillIfAbsent(cmuxWorkspaceId, nonEmptyValue(env, "CMUX_WORKSPACE_ID"));
    fillIfAbsent(zellijPaneId, nonEmptyValue(env, "ZELLIJ_PANE_ID"));
    fillIfAbsent(zellijSessionName, nonEmptyValue(env, "ZELLIJ_SESSION_NAME"));
    fillIfAbsent(weztermPaneId, nonEmptyValue(env, "WEZTERM_PANE"));
    fillIfAbsent(supersetWorkspaceId, nonEmptyValue(env, "SUPERSET_WORKSPACE_ID"));
    // The pane variable, when set at all, wins over the older terminal one, even when empty.
    const std::string supersetPaneVariable = env.contains("SUPERSET_PANE_ID") ? "SUPERSET_PANE_ID"
                                                                              : "SUPERSET_TERMINAL_ID";
    // With an empty SUPERSET_PANE_ID and a SUPERSET_TERMINAL_ID of "t1", the field stays unset, as
    // the choice above depends on presence alone.
    fillIfAbsent(supersetPaneId, nonEmptyValue(env, supersetPaneVariable));
}

void SessionSnapshot::forgetTerminalIdentity() {
    // Left in place, the captured variables could bring the old coordinates back if they were
    // passed to `fillTerminalFields` again.
    capturedEnvironment.clear();
    ttyPath.reset();
    termApp.reset();
    termBundleId.reset();
    itermSessionId.reset();
    kittyWindowId.reset();
    tmuxPane.reset();
    tmuxClientTty.reset();
    tmuxEnv.reset();
    cmuxSurfaceId.reset();
    cmuxWorkspaceId.reset();
    zellijPaneId.reset();
    zellijSessionName.reset();
    weztermPaneId.reset();
    supersetWorkspaceId.reset();
    supersetPaneId.reset();
    codexAppBundleIsProcessGuess = false;
    codexAppHookProvenance = false;
}

} // namespace torvel
