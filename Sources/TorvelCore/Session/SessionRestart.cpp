/*
 * Replaces a card in place when its agent starts a new session. The old snapshot is moved aside,
 * `carryOver` copies what survives, and the event's payload is then read over it, so a later write
 * beats an earlier one. The Codex rules run between those writes and see only what the card holds
 * by then. Process work is not done here but queued in `effects`, with the stop ahead of the
 * request to monitor.
 */
#include "TorvelCore/Session/SessionRestart.h"

#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

// Absent or empty text leaves the field alone, so a value carried over from the old card survives
// it.
void takeNonEmptyText(std::optional<std::string>& field, const JSON& payload, std::string_view key) {
    std::optional<std::string> text = JSONReading::string(payload, key);
    if (text && !text->empty()) field = std::move(text);
}

// Unlike `takeNonEmptyText`, this accepts an empty text, which then replaces a carried value. Only
// an absent one leaves the field alone.
void takeAnyText(std::optional<std::string>& field, const JSON& payload, std::string_view key) {
    if (std::optional<std::string> text = JSONReading::string(payload, key)) field = std::move(text);
}

// What the fresh card keeps of the old one: the user's marks and the records that outlive one
// agent session.
void carryOver(const SessionSnapshot& old, SessionSnapshot& fresh) {
    fresh.manuallyDone = old.manuallyDone;
    fresh.sealVetoed = old.sealVetoed;
    fresh.doneActivityFrontier = old.doneActivityFrontier;
    fresh.subagentProgress = old.subagentProgress;
    fresh.projectAssociation = old.projectAssociation;
    fresh.model = old.model;
    fresh.parked = old.parked;
    fresh.reminderDueAt = old.reminderDueAt;
    // A rung reminder without a due time is left over from one already cleared.
    fresh.reminderFiredAt = old.reminderDueAt ? old.reminderFiredAt : std::nullopt;
    fresh.claudeStore = old.claudeStore;
    fresh.claudeAgentListName = old.claudeAgentListName;
    fresh.claudeAgentListIdentity = old.claudeAgentListIdentity;
    // The old card's own `providerSessionId` is not copied: without a list identity the fresh card
    // starts with none.
    fresh.providerSessionId = old.claudeAgentListIdentity ? old.claudeAgentListIdentity->sessionID : std::nullopt;
    fresh.accountFirst = old.accountFirst;
    fresh.accountLatest = old.accountLatest;
    fresh.accountSignedOut = old.accountSignedOut;
    if (old.archived) {
        fresh.archived = true;
        fresh.archivedAt = old.archivedAt;
        fresh.archivedByTidy = old.archivedByTidy;
    }
    fresh.dismissedChildTaskWaits = old.dismissedChildTaskWaits;
    fresh.lastStirAt = old.lastStirAt;
    fresh.codexOriginator = old.codexOriginator;
}

} // namespace

void restartSession(SessionSnapshot& card, const std::string& sessionKey, const HookEvent& event,
                    const StatusEngine& engine, bool remoteAtArrival, std::vector<SideEffect>& effects) {
    const JSON& raw = event.rawJSON;
    effects.push_back(SideEffect::stopMonitor(sessionKey));

    // The old card's subagents are not carried: its progress ledger learns they are lost first.
    card.observeSubagentRosterLost();
    // After this move `card` must not be read until it is assigned again. `old` is now the only
    // source of the earlier values.
    const SessionSnapshot old = std::move(card);

    card = SessionSnapshot(std::nullopt, TorvelClock::system());
    // This points at `card` itself, so the calls below that take `card` see each field already
    // written through `fresh`.
    SessionSnapshot* fresh = &card;
    fresh->stampBirth(engine.clock());
    carryOver(old, *fresh);

    takeNonEmptyText(fresh->cwd, raw, "cwd");
    takeNonEmptyText(fresh->model, raw, "model");
    const bool carriedTerminalHook = old.codexTerminalHook;
    // The carried mark is read from `old`, because the fresh card receives its own only further
    // down. If the mark is set or the event is a local Codex terminal hook, the payload's process
    // id is not taken.
    if (!carriedTerminalHook && !CodexTerminalRule::isLocalCodexTerminalHook(event)) {
        if (std::optional<std::int32_t> pid = hookProcessId(raw); pid && fresh->cliPid != pid) {
            fresh->cliPid = pid;
            // A start time describes one process, so a different id must clear it; otherwise the
            // pair would describe no real process.
            fresh->cliStartTime.reset();
        }
    }
    // The source is not carried over. Without a supported "_source" the fresh card keeps the one
    // it was constructed with.
    if (std::optional<std::string> source =
            SessionSnapshot::normalizedSupportedSource(JSONReading::string(raw, "_source"))) {
        fresh->source = std::move(*source);
    }

    // The Codex marks are written only now, so the payload's source is known when they are judged.
    fresh->codexTerminalHook = old.codexTerminalHook;
    fresh->codexAppHookProvenance = old.codexAppHookProvenance;
    fresh->codexDaemonHosted = old.codexDaemonHosted;
    CodexTerminalRule::noteHook(event, card);

    takeNonEmptyText(fresh->termApp, raw, "_term_app");
    takeNonEmptyText(fresh->termBundleId, raw, "_term_bundle");
    // Runs after the terminal app and bundle are read, so the card already holds them when it is
    // passed on.
    CodexTerminalRule::noteAppHookProvenance(event, card);

    takeNonEmptyText(fresh->itermSessionId, raw, "_iterm_session");
    takeNonEmptyText(fresh->ttyPath, raw, "_tty");
    takeNonEmptyText(fresh->kittyWindowId, raw, "_kitty_window");
    takeNonEmptyText(fresh->tmuxPane, raw, "_tmux_pane");
    takeNonEmptyText(fresh->tmuxClientTty, raw, "_tmux_client_tty");
    takeNonEmptyText(fresh->tmuxEnv, raw, "_tmux");
    takeAnyText(fresh->permissionMode, raw, "permission_mode");
    // A workspace root replaces the folder read from "cwd" above, so when the payload has both,
    // the root stands.
    if (std::optional<std::string> root = firstWorkspaceRoot(raw)) fresh->cwd = std::move(root);
    takeAnyText(fresh->claudeStore, raw, "_claude_config_dir");
    takeNonEmptyText(fresh->cmuxSurfaceId, raw, "_cmux_surface_id");
    takeNonEmptyText(fresh->cmuxWorkspaceId, raw, "_cmux_workspace_id");
    takeNonEmptyText(fresh->zellijPaneId, raw, "_zellij_pane_id");
    takeNonEmptyText(fresh->zellijSessionName, raw, "_zellij_session_name");
    takeNonEmptyText(fresh->weztermPaneId, raw, "_wezterm_pane");
    takeNonEmptyText(fresh->supersetWorkspaceId, raw, "_superset_workspace_id");
    takeNonEmptyText(fresh->supersetPaneId, raw, "_superset_pane_id");

    // Comes after the direct terminal keys, so their values are already in place when the
    // environment is applied.
    if (std::optional<std::map<std::string, std::string>> env = stringMapFromJSON(JSONReading::member(raw, "_env"))) {
        fresh->fillTerminalFields(*env);
    }
    if (std::optional<std::map<std::string, std::string>> captured = capturedEnvironmentPayload(event)) {
        fresh->capturedEnvironment = std::move(*captured);
    }

    CodexTerminalRule::noteDaemonReading(event, card);
    applyEntrypoint(card, event);

    takeNonEmptyText(fresh->remoteHostId, raw, "_remote_host_id");
    takeNonEmptyText(fresh->remoteHostName, raw, "_remote_host_name");
    // The remote host fields are read first so that `isRemote` is asked of a card that has them.
    // For a local card the payload's "session_id" is not used here.
    if (fresh->isRemote()) takeNonEmptyText(fresh->providerSessionId, raw, "session_id");
    // The old title was not carried over, so a missing or blank one leaves the fresh card without
    // it.
    if (std::optional<std::string> title = JSONReading::string(raw, "session_title"); title && !Text::isBlank(*title)) {
        fresh->sessionTitle = std::move(title);
    }

    // A remote card's agent runs on its own host; no local process can stand for it.
    if (!remoteAtArrival) effects.push_back(SideEffect::tryMonitorSession(sessionKey));
}

} // namespace torvel
