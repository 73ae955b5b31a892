#include "Torvel/Store/AppState.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QPointer>

#include <utility>

namespace torvel {

using WitnessEvent = HerdrWitnessSubscriber::Event;

void AppState::startWitnessSubscriber() {
    if (herdr.witnessSubscriber || !herdr.makeSubscriber) return;
    QPointer<AppState> self(this);
    herdr.witnessSubscriber = herdr.makeSubscriber(
        [box = herdr.witnessSocketPaths] { return box->resolve(); },
        [self](const WitnessEvent& event) {
            if (!self) return;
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

void AppState::stopWitnessSubscriber() {
    if (!herdr.witnessSubscriber) return;
    // The roster, the labels and the usable flag keep their last values.
    HerdrWitness::stopOffMainThread(std::exchange(herdr.witnessSubscriber, nullptr));
}

void AppState::requestWitnessRestatement() {
    if (herdr.witnessSubscriber) herdr.witnessSubscriber->requestRestatement();
}

void AppState::setPendingWitnessRosterSocketPath(std::optional<std::string> path) {
    assignObserved(herdr.pendingWitnessRosterSocketPath, std::move(path), &AppState::pendingWitnessRosterSocketPathChanged);
}

std::optional<std::string> AppState::takePendingWitnessRosterSocketPath() {
    std::optional<std::string> taken = herdr.pendingWitnessRosterSocketPath;
    setPendingWitnessRosterSocketPath(std::nullopt);
    return taken;
}

void AppState::applyWitnessEvent(const WitnessEvent& event, const std::optional<std::string>& rosterSocketPath) {
    ObservationBatch batch(*this);
    switch (event.kind) {
    case WitnessEvent::Kind::sample: applyWitnessSample(event.sessionId, event.sample); break;
    case WitnessEvent::Kind::usable: applyWitnessUsable(event.usable); break;
    case WitnessEvent::Kind::roster: applyWitnessRoster(event.rows, rosterSocketPath); break;
    case WitnessEvent::Kind::tabRenamed:
        // A tab the cache lacks is fetched again rather than made up.
        if (herdrRosters && !herdrRosters->tabRoster.tabsByID.contains(event.tabID)) herdrRosters->invalidateTabs();
        handleExternalTabLabel(event.tabID, event.label, *SettingsStore::defaults());
        break;
    case WitnessEvent::Kind::streamClosed: noteHerdrStreamClosed(event.daemonPid); break;
    case WitnessEvent::Kind::resynced: reloadHerdrLabels(); break;
    }
}

void AppState::applyWitnessSample(const std::string& sessionId, const WitnessSample& received) {
    using Status = WitnessSample::PaneStatus;
    const std::optional<std::string> carrier = claudeAgentListLiveCarrier(claudeAgentListCarrierKeys(sessionId), sessionId);
    if (!carrier) return;
    const auto found = sessionStore.find(*carrier);
    if (found == sessionStore.end()) return;
    const SessionSnapshot& card = found->second;
    WitnessSample fed = received;
    // herdr cannot see an agent that runs in the Codex daemon or the Claude desktop app.
    if (CodexTerminalRule::isDaemonHostedCard(card, *carrier) || TerminalActivator::isClaudeDesktopHostedCard(card)) {
        shortcutLedger.clearStanding(*carrier);
        fed = WitnessSample{Status::unknown, false, false};
    } else if (received.status != Status::blocked) {
        shortcutLedger.clearStanding(*carrier);
    } else if (!received.isStandIn && !card.witnessStatus) {
        shortcutLedger.markStandingUntilNeedsYou(*carrier);
    }
    const bool localCodexTerminal = CodexTerminalRule::isLocalCodexTerminalCard(card, *carrier);
    promptInput(StatusInput::witnessSample(fed), *carrier);
    if (localCodexTerminal) return;
    if (fed.status == Status::idle || fed.status == Status::working || fed.status == Status::done)
        resolveOrphanPermissions(*carrier, "witness-" + std::string(rawValue(fed.status)));
}

void AppState::applyWitnessUsable(bool usable) {
    assignObserved(herdr.herdrWitnessUsable, std::optional<bool>(usable), &AppState::herdrWitnessUsableChanged);
    if (usable) return;
    std::vector<std::string> keys;
    for (const auto& [id, session] : sessionStore) keys.push_back(id);
    for (const std::string& id : keys) {
        const auto found = sessionStore.find(id);
        if (found == sessionStore.end() || !found->second.witnessStatus) continue;
        shortcutLedger.clearStanding(id);
        promptInput(StatusInput::witnessUnusable(), id);
    }
}

void AppState::applyWitnessRoster(const std::vector<HerdrWitnessAgent>& rows, const std::optional<std::string>& socketPath) {
    assignObserved(herdr.herdrRosterSocketPath, socketPath, &AppState::herdrRosterSocketPathChanged);
    HerdrRosterViews::RowsByPane byPane = HerdrRosterViews::byPane(rows);
    bool changed = false;
    if (byPane != herdr.herdrRosterByPane) {
        herdr.herdrRosterByPane = std::move(byPane);
        changed = true;
    }
    if (rows != herdr.herdrRoster) {
        herdr.herdrRoster = rows;
        changed = true;
    }
    if (changed) Q_EMIT herdrRosterChanged();
    if (herdrRosters) herdrRosters->invalidateWorkspaces();
    refreshWorkspaceLabelsIfNeeded(now());
    const RosterRows joined = rosterRowsBySession();
    rebuildSessionWorkspaceLabels(joined);
    rebuildSessionPaneNames(joined);
    rebuildSessionHerdrAccounts(joined);
    if (herdrRosters) herdrRosters->invalidateTabs();
    refreshTabLabelsIfNeeded(now());
    rebuildSessionNameInputs(*SettingsStore::defaults());
}

// After a resync both caches load again.
void AppState::reloadHerdrLabels() {
    if (herdrRosters) herdrRosters->invalidateWorkspaces();
    refreshWorkspaceLabelsIfNeeded(now());
    if (herdrRosters) herdrRosters->invalidateTabs();
    refreshTabLabelsIfNeeded(now());
}

} // namespace torvel
