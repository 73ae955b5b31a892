/*
 * Joins herdr's roster rows to session cards and derives workspace labels, pane names and account
 * hints from the join, each keyed by session id. `rosterRowsBySession` makes the join, and
 * `rebuildRosterNames` hands one result to every rebuild so that they agree; a rebuild called
 * without rows makes its own. `refreshWitnessJoins` runs the wider sequence, from taking back
 * stale readings to telling the subscriber about captured panes. The label caches live in
 * `herdrRosters`, and calls that need it do nothing, or produce no labels, while it is unset.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"
#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Herdr/HerdrRosterJoin.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

void AppStateHerdrWitness::refreshWitnessJoins() {
    AppState::ObservationBatch batch(store());
    // Runs before the joins are computed, so they and the names below are worked out after the
    // readings have been taken back.
    retireDaemonHostedPaneReadings();
    WitnessJoinRefresh joins = witnessJoinRefresh(store().sessionStore);
    // The socket environments are replaced before the label refreshes, because the rosters resolve
    // their socket path through this same box. Only this member is moved from; `capturedPanes` is
    // still read below.
    herdr.witnessSocketPaths->replaceEnvironments(std::move(joins.socketEnvironments));
    refreshWorkspaceLabelsIfNeeded(store().now());
    refreshTabLabelsIfNeeded(store().now());
    rebuildRosterNames(rosterRowsBySession());
    // Labels and names are kept up even without a subscriber; only the pane notes need one.
    if (!herdr.witnessSubscriber) return;
    for (const auto& [sessionId, pane] : joins.capturedPanes) herdr.witnessSubscriber->noteCapturedPane(sessionId, pane);
}

AppStateHerdrWitness::WitnessJoinRefresh AppStateHerdrWitness::witnessJoinRefresh(const Sessions& sessions) {
    return WitnessJoinRefresh::of(sessions, &TerminalActivator::isClaudeDesktopHostedCard);
}

// herdr cannot see an agent inside the Codex daemon or the Claude desktop app, so a pane reading
// such a card still holds is taken back.
void AppStateHerdrWitness::retireDaemonHostedPaneReadings() {
    // The ids are gathered first because `promptInput` works on the store, and a change to the map
    // during the loop could invalidate its iterator.
    std::vector<std::string> retiring;
    for (const auto& [id, session] : store().sessionStore) {
        if (!session.witnessStatus || *session.witnessStatus == "unknown" || session.witnessIsStandIn) continue;
        if (CodexTerminalRule::isDaemonHostedCard(session, id) || TerminalActivator::isClaudeDesktopHostedCard(session))
            retiring.push_back(id);
    }
    for (const std::string& id : retiring)
        store().promptInput(StatusInput::witnessSample(WitnessSample{WitnessSample::PaneStatus::unknown, false, false}), id);
}

std::vector<HerdrWitnessAgent> AppStateHerdrWitness::orderedRosterRows() const {
    return HerdrRosterViews::orderedRosterRows(herdr.herdrRoster, herdr.herdrRosterByPane);
}

bool AppStateHerdrWitness::isDeadPerIsland(const std::string& sessionId) const {
    return HerdrRosterViews::isDeadPerIsland(store().claudeAgentListCarrierKeys(sessionId), store().sessionStore);
}

AppStateHerdrWitness::RosterRows AppStateHerdrWitness::rosterRowsBySession() const {
    // The callbacks capture `this` and look things up in the store at the time they are called;
    // the host itself lives only for this one join.
    HerdrRosterJoin::Host host;
    host.carrierKeys = [this](const std::string& id) { return store().claudeAgentListCarrierKeys(id); };
    host.liveCarrier = [this](const std::set<std::string>& among, const std::string& id) {
        return store().claudeAgentListLiveCarrier(among, id);
    };
    host.isClaudeDesktopHosted = &TerminalActivator::isClaudeDesktopHostedCard;
    host.isLiveProcess = [](std::int32_t pid) { return ProcessLiveness::system().isLive(ProcessIdentity{pid, std::nullopt}); };
    // The join asks only when a daemon-hosted Codex card waits for a pane, so the process walk
    // runs then and never for a roster without such a card. Without the roster's socket no process
    // can be tied to its panes: the proofs go by the panes' folders and titles.
    host.provenSeats = [this](const std::vector<CodexPaneSeat::Card>& cards, const std::vector<HerdrUnjoinableOccupant>& occupants,
                              const std::set<std::string>& claimed) {
        const std::vector<CodexPaneProof::Process> processes =
            CodexPaneProcessReader::collect(codexPaneProcesses, herdr.herdrRosterSocketPath);
        return CodexPaneSeat::provenSeats(cards, occupants, claimed, processes);
    };
    return HerdrRosterJoin::rowsBySession(store().sessionStore, orderedRosterRows(), herdr.herdrRosterByPane, host);
}

// Collects the two sides of a pane choice: the cards `daemonPaneCard` accepts, and the panes that
// are already spoken for.
AppStateHerdrWitness::DaemonCodexJumpContext AppStateHerdrWitness::daemonCodexJumpContext() const {
    DaemonCodexJumpContext context;
    for (const auto& [id, session] : store().sessionStore)
        if (std::optional<CodexPaneSeat::Card> card = HerdrRosterJoin::daemonPaneCard(id, session))
            context.cards.push_back(std::move(*card));
    for (const auto& [id, row] : rosterRowsBySession()) {
        // A pane is unavailable when its joined card is not daemon-hosted, or when the card is no
        // longer in the store. A pane joined to a daemon-hosted Codex card is left out of the set.
        const auto found = store().sessionStore.find(id);
        if (found == store().sessionStore.end() || !CodexTerminalRule::isDaemonHostedCard(found->second, id))
            context.unavailable.insert(row.paneID);
    }
    return context;
}

void AppStateHerdrWitness::rebuildSessionWorkspaceLabels(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> labels;
    // Without the rosters the map stays empty, so labels published earlier are cleared.
    if (herdrRosters) {
        for (const auto& [id, row] : rows)
            if (std::optional<std::string> label = herdrRosters->workspaceRoster.localLabel(row.workspaceID)) labels.emplace(id, *label);
    }
    // The maps are compared by content, and a change installs a new map instead of editing the old
    // one. Whoever holds the earlier pointer keeps an unchanged map, and the signal is sent only
    // for a real difference.
    if (labels != *herdr.sessionWorkspaceLabels) {
        herdr.sessionWorkspaceLabels = std::make_shared<const WorkspaceLabels>(std::move(labels));
        Q_EMIT store().sessionWorkspaceLabelsChanged();
    }
    // Runs even when the labels are the same, and after the new map is in place.
    store().refreshPanelProjectAffinity();
}

void AppStateHerdrWitness::rebuildSessionPaneNames(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> names;
    for (const auto& [id, row] : rows) {
        std::optional<std::string_view> name;
        // The view borrows its text from `rows`, which outlives the loop. A row without a name
        // still goes to `usableHerdrPaneName`, as none, so that function alone decides what is
        // usable.
        if (row.paneName) name = *row.paneName;
        if (std::optional<std::string> usable = SessionSnapshot::usableHerdrPaneName(name)) names.emplace(id, *usable);
    }
    // The whole map is replaced, so a session that lost its row or its usable name loses its entry
    // too.
    store().questionBarNames().setSessionPaneNames(std::move(names));
}

void AppStateHerdrWitness::rebuildSessionHerdrAccounts(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> accounts;
    // A row whose tokens limit yields no hint adds no entry, so an account shown for that session
    // before is dropped.
    for (const auto& [id, row] : rows)
        if (std::optional<std::string> hint = AccountTag::herdrHint(row.tokensLimit)) accounts.emplace(id, *hint);
    store().assignObserved(herdr.sessionHerdrAccounts, std::move(accounts), &AppState::sessionHerdrAccountsChanged);
}

void AppStateHerdrWitness::rebuildRosterNames(const RosterRows& rows) {
    // This batch spans all four rebuilds; when called from `refreshWitnessJoins` it is nested in
    // the one opened there.
    AppState::ObservationBatch batch(store());
    rebuildSessionWorkspaceLabels(rows);
    rebuildSessionPaneNames(rows);
    rebuildSessionHerdrAccounts(rows);
    // The session names get the same rows as the three rebuilds above, which spares another join
    // and keeps all four in step.
    store().sessionNames().rebuildSessionNameInputs(*SettingsStore::defaults(), rows);
}

void AppStateHerdrWitness::refreshWorkspaceLabelsIfNeeded(TimePoint at) {
    if (herdrRosters) herdrRosters->refreshWorkspaceLabelsIfNeeded(at);
}

void AppStateHerdrWitness::noteWorkspaceFetchFailure(TimePoint at) {
    if (herdrRosters) herdrRosters->noteWorkspaceFetchFailure(at);
}

void AppStateHerdrWitness::refreshTabLabelsIfNeeded(TimePoint at) {
    if (herdrRosters) herdrRosters->refreshTabLabelsIfNeeded(at);
}

void AppStateHerdrWitness::noteTabFetchFailure(TimePoint at) {
    if (herdrRosters) herdrRosters->noteTabFetchFailure(at);
}

void AppStateHerdrWitness::completeTabFetch(const std::optional<std::vector<HerdrTab>>& tabs, TimePoint at) {
    if (herdrRosters) herdrRosters->completeTabFetch(tabs, at);
}

// Passes its arguments on unchanged. The tab roster's reconcile slot calls it with a lookup that
// gives the roster's label for a tab id.
void AppStateHerdrWitness::reconcileStoredNames(UserDefaults& defaults, std::optional<TimePoint> notNewerThan,
                                    const SessionNameStore::ObservedLabel& observedLabel) {
    SessionNameStore::reconcile(defaults, notNewerThan, observedLabel);
}

} // namespace torvel
