#include "Torvel/Store/AppState.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "TorvelCore/AccountUsage/AccountTag.h"
#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Herdr/HerdrRosterJoin.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

void AppState::refreshWitnessJoins() {
    ObservationBatch batch(*this);
    retireDaemonHostedPaneReadings();
    WitnessJoinRefresh joins = witnessJoinRefresh(sessionStore);
    herdr.witnessSocketPaths->replaceEnvironments(std::move(joins.socketEnvironments));
    refreshWorkspaceLabelsIfNeeded(now());
    const RosterRows rows = rosterRowsBySession();
    rebuildSessionWorkspaceLabels(rows);
    rebuildSessionPaneNames(rows);
    rebuildSessionHerdrAccounts(rows);
    refreshTabLabelsIfNeeded(now());
    rebuildSessionNameInputs(*SettingsStore::defaults());
    if (!herdr.witnessSubscriber) return;
    for (const auto& [sessionId, pane] : joins.capturedPanes) herdr.witnessSubscriber->noteCapturedPane(sessionId, pane);
}

AppState::WitnessJoinRefresh AppState::witnessJoinRefresh(const Sessions& sessions) {
    return WitnessJoinRefresh::of(sessions, &TerminalActivator::isClaudeDesktopHostedCard);
}

// herdr cannot see an agent inside the Codex daemon or the Claude desktop app, so a pane reading
// such a card still holds is taken back.
void AppState::retireDaemonHostedPaneReadings() {
    std::vector<std::string> retiring;
    for (const auto& [id, session] : sessionStore) {
        if (!session.witnessStatus || *session.witnessStatus == "unknown" || session.witnessIsStandIn) continue;
        if (CodexTerminalRule::isDaemonHostedCard(session, id) || TerminalActivator::isClaudeDesktopHostedCard(session))
            retiring.push_back(id);
    }
    for (const std::string& id : retiring)
        promptInput(StatusInput::witnessSample(WitnessSample{WitnessSample::PaneStatus::unknown, false, false}), id);
}

std::vector<HerdrWitnessAgent> AppState::orderedRosterRows() const {
    return HerdrRosterViews::orderedRosterRows(herdr.herdrRoster, herdr.herdrRosterByPane);
}

bool AppState::isDeadPerIsland(const std::string& sessionId) const {
    return HerdrRosterViews::isDeadPerIsland(claudeAgentListCarrierKeys(sessionId), sessionStore);
}

AppState::RosterRows AppState::rosterRowsBySession() const {
    HerdrRosterJoin::Host host;
    host.carrierKeys = [this](const std::string& id) { return claudeAgentListCarrierKeys(id); };
    host.liveCarrier = [this](const std::set<std::string>& among, const std::string& id) {
        return claudeAgentListLiveCarrier(among, id);
    };
    host.isClaudeDesktopHosted = &TerminalActivator::isClaudeDesktopHostedCard;
    host.isLiveProcess = [](std::int32_t pid) { return ProcessLiveness::system().isLive(ProcessIdentity{pid, std::nullopt}); };
    // No reader of the panes' processes yet: the proofs go by the panes' folders and titles.
    host.provenSeats = [](const std::vector<CodexPaneSeat::Card>& cards, const std::vector<HerdrUnjoinableOccupant>& occupants,
                          const std::set<std::string>& claimed) {
        return CodexPaneSeat::provenSeats(cards, occupants, claimed, {});
    };
    return HerdrRosterJoin::rowsBySession(sessionStore, orderedRosterRows(), herdr.herdrRosterByPane, host);
}

AppState::DaemonCodexJumpContext AppState::daemonCodexJumpContext() const {
    DaemonCodexJumpContext context;
    for (const auto& [id, session] : sessionStore)
        if (std::optional<CodexPaneSeat::Card> card = HerdrRosterJoin::daemonPaneCard(id, session))
            context.cards.push_back(std::move(*card));
    for (const auto& [id, row] : rosterRowsBySession()) {
        const auto found = sessionStore.find(id);
        if (found == sessionStore.end() || !CodexTerminalRule::isDaemonHostedCard(found->second, id))
            context.unavailable.insert(row.paneID);
    }
    return context;
}

void AppState::rebuildSessionWorkspaceLabels(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> labels;
    if (herdrRosters) {
        for (const auto& [id, row] : rows)
            if (std::optional<std::string> label = herdrRosters->workspaceRoster.localLabel(row.workspaceID)) labels.emplace(id, *label);
    }
    assignObserved(herdr.sessionWorkspaceLabels, std::move(labels), &AppState::sessionWorkspaceLabelsChanged);
    refreshPanelProjectAffinity();
}

void AppState::rebuildSessionPaneNames(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> names;
    for (const auto& [id, row] : rows) {
        std::optional<std::string_view> name;
        if (row.paneName) name = *row.paneName;
        if (std::optional<std::string> usable = SessionSnapshot::usableHerdrPaneName(name)) names.emplace(id, *usable);
    }
    setSessionPaneNames(std::move(names));
}

void AppState::rebuildSessionHerdrAccounts(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> accounts;
    for (const auto& [id, row] : rows)
        if (std::optional<std::string> hint = AccountTag::herdrHint(row.tokensLimit)) accounts.emplace(id, *hint);
    assignObserved(herdr.sessionHerdrAccounts, std::move(accounts), &AppState::sessionHerdrAccountsChanged);
}

void AppState::refreshWorkspaceLabelsIfNeeded(TimePoint at) {
    if (herdrRosters) herdrRosters->refreshWorkspaceLabelsIfNeeded(at);
}

void AppState::noteWorkspaceFetchFailure(TimePoint at) {
    if (herdrRosters) herdrRosters->noteWorkspaceFetchFailure(at);
}

void AppState::refreshTabLabelsIfNeeded(TimePoint at) {
    if (herdrRosters) herdrRosters->refreshTabLabelsIfNeeded(at);
}

void AppState::noteTabFetchFailure(TimePoint at) {
    if (herdrRosters) herdrRosters->noteTabFetchFailure(at);
}

void AppState::completeTabFetch(const std::optional<std::vector<HerdrTab>>& tabs, TimePoint at) {
    if (herdrRosters) herdrRosters->completeTabFetch(tabs, at);
}

void AppState::reconcileStoredNames(UserDefaults& defaults, std::optional<TimePoint> notNewerThan,
                                    const SessionNameStore::ObservedLabel& observedLabel) {
    SessionNameStore::reconcile(defaults, notNewerThan, observedLabel);
}

} // namespace torvel
