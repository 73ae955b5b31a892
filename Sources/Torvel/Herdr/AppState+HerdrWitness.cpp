/*
 * Starts and stops the witness subscriber and applies its events to the store. A roster's socket
 * path arrives through a separate callback, is parked in a pending field, and is taken by the next
 * event. `applyWitnessEvent` then sorts by kind: samples and the loss of the witness become inputs
 * to cards, while a roster replaces the stored rows, refreshes the label caches and rebuilds the
 * names joined from them.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

#include <utility>

namespace torvel {

using WitnessEvent = HerdrWitnessSubscriber::Event;

void AppStateHerdrWitness::startWitnessSubscriber() {
    // A second start while a subscriber exists does nothing, and neither does a start before
    // `installHerdrRosters` has set the factory.
    if (herdr.witnessSubscriber || !herdr.makeSubscriber) return;
    // The `QPointer` turns null when the store is destroyed, so a callback that arrives late finds
    // nothing to call and returns.
    QPointer<AppState> self(&store());
    herdr.witnessSubscriber = herdr.makeSubscriber(
        [box = herdr.witnessSocketPaths] { return box->resolve(); },
        [self](const WitnessEvent& event) {
            if (!self) return;
            // The path is taken for every kind of event, although only a roster uses it, so it
            // cannot linger and be tied to a later roster.
            const std::optional<std::string> source = self->takePendingWitnessRosterSocketPath();
            self->applyWitnessEvent(event, source);
        },
        [self](const std::string& socketPath) {
            if (self) self->setPendingWitnessRosterSocketPath(socketPath);
        });
    // The cards already know their panes and sockets: the subscriber hears them before it starts.
    refreshWitnessJoins();
    HerdrWitness::startOffMainThread(herdr.witnessSubscriber);
}

// The field is emptied as the subscriber is handed over for stopping, so a later
// `startWitnessSubscriber` can make a new one.
void AppStateHerdrWitness::stopWitnessSubscriber() {
    if (!herdr.witnessSubscriber) return;
    // The roster, the labels and the usable flag keep their last values.
    HerdrWitness::stopOffMainThread(std::exchange(herdr.witnessSubscriber, nullptr));
}

void AppStateHerdrWitness::requestWitnessRestatement() {
    if (herdr.witnessSubscriber) herdr.witnessSubscriber->requestRestatement();
}

void AppStateHerdrWitness::setPendingWitnessRosterSocketPath(std::optional<std::string> path) {
    store().assignObserved(herdr.pendingWitnessRosterSocketPath, std::move(path), &AppState::pendingWitnessRosterSocketPathChanged);
}

std::optional<std::string> AppStateHerdrWitness::takePendingWitnessRosterSocketPath() {
    // Copied before the reset, which clears the same field through the observed setter.
    std::optional<std::string> taken = herdr.pendingWitnessRosterSocketPath;
    setPendingWitnessRosterSocketPath(std::nullopt);
    return taken;
}

void AppStateHerdrWitness::applyWitnessEvent(const WitnessEvent& event, const std::optional<std::string>& rosterSocketPath) {
    AppState::ObservationBatch batch(store());
    switch (event.kind) {
    case WitnessEvent::Kind::sample: applyWitnessSample(event.sessionId, event.sample); break;
    case WitnessEvent::Kind::usable: applyWitnessUsable(event.usable); break;
    case WitnessEvent::Kind::roster: applyWitnessRoster(event.rows, rosterSocketPath); break;
    case WitnessEvent::Kind::tabRenamed:
        // A tab the cache lacks is fetched again rather than made up.
        if (herdrRosters && !herdrRosters->tabRoster.tabsByID.contains(event.tabID)) herdrRosters->invalidateTabs();
        // The new label is passed on whether or not the tab was in the cache.
        store().handleExternalTabLabel(event.tabID, event.label, *SettingsStore::defaults());
        break;
    case WitnessEvent::Kind::streamClosed: store().noteHerdrStreamClosed(event.daemonPid); break;
    case WitnessEvent::Kind::resynced: reloadHerdrLabels(); break;
    }
}

void AppStateHerdrWitness::applyWitnessSample(const std::string& sessionId, const WitnessSample& received) {
    using Status = WitnessSample::PaneStatus;
    // The sample may name a session by an id other than its card's key, so it is first led to the
    // live carrier. Without a live carrier, or a card for it, the sample is dropped.
    const std::optional<std::string> carrier = store().claudeAgentListLiveCarrier(store().claudeAgentListCarrierKeys(sessionId), sessionId);
    if (!carrier) return;
    const auto found = store().sessionStore.find(*carrier);
    if (found == store().sessionStore.end()) return;
    const SessionSnapshot& card = found->second;
    WitnessSample fed = received;
    // herdr cannot see an agent that runs in the Codex daemon or the Claude desktop app.
    if (CodexTerminalRule::isDaemonHostedCard(card, *carrier) || TerminalActivator::isClaudeDesktopHostedCard(card)) {
        // The received status is replaced by unknown with both flags false, and the card's
        // standing mark in the shortcut ledger is cleared, whatever the sample said.
        store().transcriptTailer().shortcutLedger.clearStanding(*carrier);
        fed = WitnessSample{Status::unknown, false, false};
    } else if (received.status != Status::blocked) {
        store().transcriptTailer().shortcutLedger.clearStanding(*carrier);
    } else if (!received.isStandIn && !card.witnessStatus) {
        store().transcriptTailer().shortcutLedger.markStandingUntilNeedsYou(*carrier);
    }
    // Worked out before the input is applied, because `card` refers into the session store, which
    // `promptInput` may change.
    const bool localCodexTerminal = CodexTerminalRule::isLocalCodexTerminalCard(card, *carrier);
    store().promptInput(StatusInput::witnessSample(fed), *carrier);
    // Cards in a local Codex terminal take the status but leave their orphan permissions alone.
    if (localCodexTerminal) return;
    // Idle, working and done resolve the carrier's orphan permissions, with the status added to
    // the "witness-" reason. Blocked and unknown leave them open.
    if (fed.status == Status::idle || fed.status == Status::working || fed.status == Status::done)
        store().resolveOrphanPermissions(*carrier, "witness-" + std::string(rawValue(fed.status)));
}

void AppStateHerdrWitness::applyWitnessUsable(bool usable) {
    store().assignObserved(herdr.herdrWitnessUsable, std::optional<bool>(usable), &AppState::herdrWitnessUsableChanged);
    // Becoming usable only records the flag; the cards get their status from samples.
    if (usable) return;
    // The loop runs over copied keys and looks each card up again, because an earlier
    // `promptInput` may have changed the store. Cards that hold no witness status are passed over.
    std::vector<std::string> keys;
    for (const auto& [id, session] : store().sessionStore) keys.push_back(id);
    for (const std::string& id : keys) {
        const auto found = store().sessionStore.find(id);
        if (found == store().sessionStore.end() || !found->second.witnessStatus) continue;
        store().transcriptTailer().shortcutLedger.clearStanding(id);
        store().promptInput(StatusInput::witnessUnusable(), id);
    }
}

void AppStateHerdrWitness::applyWitnessRoster(const std::vector<HerdrWitnessAgent>& rows, const std::optional<std::string>& socketPath) {
    // Set before the join at the end, whose process proofs read this path. A roster that came
    // without one replaces the old path with none.
    store().assignObserved(herdr.herdrRosterSocketPath, socketPath, &AppState::herdrRosterSocketPathChanged);
    HerdrRosterViews::RowsByPane byPane = HerdrRosterViews::byPane(rows);
    bool changed = false;
    if (byPane != herdr.herdrRosterByPane) {
        herdr.herdrRosterByPane = std::move(byPane);
        changed = true;
    }
    // The list is compared apart from the map by pane because its order counts as well: the same
    // rows in another order are a change here. One signal follows once both are up to date.
    if (rows != herdr.herdrRoster) {
        herdr.herdrRoster = rows;
        changed = true;
    }
    if (changed) Q_EMIT store().herdrRosterChanged();
    // The caches are marked stale before each refresh request, and this happens even when the rows
    // are unchanged, since a label can change without them.
    if (herdrRosters) herdrRosters->invalidateWorkspaces();
    refreshWorkspaceLabelsIfNeeded(store().now());
    if (herdrRosters) herdrRosters->invalidateTabs();
    refreshTabLabelsIfNeeded(store().now());
    // Comes last, so the join sees the new rows and socket path. Labels that land later rebuild
    // their part through the `workspaceLabelsLanded` and `tabsChanged` slots.
    rebuildRosterNames(rosterRowsBySession());
}

// After a resync both caches load again.
void AppStateHerdrWitness::reloadHerdrLabels() {
    // No names are rebuilt here; that is left to the slots set in `installHerdrRosters`.
    if (herdrRosters) herdrRosters->invalidateWorkspaces();
    refreshWorkspaceLabelsIfNeeded(store().now());
    if (herdrRosters) herdrRosters->invalidateTabs();
    refreshTabLabelsIfNeeded(store().now());
}

} // namespace torvel
