/*
 * Joins herdr's roster rows to the store's cards and derives from the result what the cards show:
 * workspace labels, pane names and account hints. The heartbeat enters through
 * `refreshWitnessJoins`, which also takes back stale pane readings and starts label fetches that
 * are due. The rows are computed by `rosterRowsBySession`, and the rebuild methods either receive
 * them or join afresh. The label caches live in `herdrRosters`, which may be absent; the forwards
 * to it then do nothing.
 */
#include "Torvel/Herdr/HerdrWitness.h"

#include "Torvel/Herdr/HerdrWitnessHost.h"
#include "Torvel/Jump/TerminalActivator.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/AccountUsage/Accounts/AccountTag.h"
#include "TorvelCore/Codex/CodexPaneProof.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Herdr/HerdrRosterJoin.h"
#include "TorvelCore/Herdr/HerdrRosterViews.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

void HerdrWitness::refreshWitnessJoins() {
    StoreOperation operation(host.cards());
    // Readings are taken back first, so the joins and names below are worked out from cards that
    // have already been corrected.
    retireDaemonHostedPaneReadings();
    WitnessJoinRefresh joins = witnessJoinRefresh(host.cards().sessionMap());
    // Only the environments are moved out of `joins`; its captured panes are still needed at the
    // end.
    socketPaths->replaceEnvironments(std::move(joins.socketEnvironments));
    // These two only start fetches on the pool and do not wait. The names rebuilt below use the
    // labels cached so far, and fresh ones are drawn when the answer lands.
    refreshWorkspaceLabelsIfNeeded(host.cards().now());
    refreshTabLabelsIfNeeded(host.cards().now());
    rebuildRosterNames(rosterRowsBySession());
    if (!subscriber) return;
    for (const auto& [sessionId, pane] : joins.capturedPanes) subscriber->noteCapturedPane(sessionId, pane);
}

WitnessJoinRefresh HerdrWitness::witnessJoinRefresh(const Sessions& sessions) {
    return WitnessJoinRefresh::of(sessions, &TerminalActivator::isClaudeDesktopHostedCard);
}

// herdr cannot see an agent inside the Codex daemon or the Claude desktop app, so a pane reading
// such a card still holds is taken back.
void HerdrWitness::retireDaemonHostedPaneReadings() {
    StoreCards& cards = host.cards();
    // The ids are collected first and acted on afterwards, so the session map is not being walked
    // while `promptInput` works on the cards.
    std::vector<std::string> retiring;
    for (const auto& [id, session] : cards.sessionMap()) {
        if (!session.witnessStatus || *session.witnessStatus == "unknown" || session.witnessIsStandIn) continue;
        if (CodexTerminalRule::isDaemonHostedCard(session, id) || TerminalActivator::isClaudeDesktopHostedCard(session))
            retiring.push_back(id);
    }
    for (const std::string& id : retiring)
        cards.promptInput(StatusInput::witnessSample(WitnessSample{WitnessSample::PaneStatus::unknown, false, false}), id);
}

std::vector<HerdrWitnessAgent> HerdrWitness::orderedRosterRows() const {
    return HerdrRosterViews::orderedRosterRows(roster, rosterByPane);
}

bool HerdrWitness::isDeadPerIsland(const std::string& sessionId) const {
    return HerdrRosterViews::isDeadPerIsland(host.carrierKeys(sessionId), host.cards().sessionMap());
}

HerdrWitness::RosterRows HerdrWitness::rosterRowsBySession() const {
    // The join reaches the store only through these functions. Those that capture `this` are used
    // within the call below, and the roster rows go in both in order and by pane.
    HerdrRosterJoin::Host join;
    join.carrierKeys = [this](const std::string& id) { return host.carrierKeys(id); };
    join.liveCarrier = [this](const std::set<std::string>& among, const std::string& id) {
        return host.liveCarrier(among, id);
    };
    join.isClaudeDesktopHosted = &TerminalActivator::isClaudeDesktopHostedCard;
    join.isLiveProcess = [](std::int32_t pid) { return ProcessLiveness::system().isLive(ProcessIdentity{pid, std::nullopt}); };
    // The join asks only when a daemon-hosted Codex card waits for a pane, so the process walk
    // runs then and never for a roster without such a card. Without the roster's socket no process
    // can be tied to its panes: the proofs go by the panes' folders and titles.
    join.provenSeats = [this](const std::vector<CodexPaneSeat::Card>& cards, const std::vector<HerdrUnjoinableOccupant>& occupants,
                              const std::set<std::string>& claimed) {
        const std::vector<CodexPaneProof::Process> processes =
            CodexPaneProcessReader::collect(codexPaneProcesses, rosterSocketPath);
        return CodexPaneSeat::provenSeats(cards, occupants, claimed, processes);
    };
    return HerdrRosterJoin::rowsBySession(host.cards().sessionMap(), orderedRosterRows(), rosterByPane, join);
}

// Gathers what is needed to seat daemon-hosted Codex cards: the cards themselves and the panes
// they may not take. If pane p1 is joined to an ordinary card and p2 to a daemon-hosted Codex
// card, only p1 becomes unavailable. A row whose session is no longer in the map blocks its pane
// too.
DaemonCodexJumpContext HerdrWitness::daemonCodexJumpContext() const {
    const Sessions& sessions = host.cards().sessionMap();
    DaemonCodexJumpContext context;
    for (const auto& [id, session] : sessions)
        if (std::optional<CodexPaneSeat::Card> card = HerdrRosterJoin::daemonPaneCard(id, session))
            context.cards.push_back(std::move(*card));
    for (const auto& [id, row] : rosterRowsBySession()) {
        const auto found = sessions.find(id);
        if (found == sessions.end() || !CodexTerminalRule::isDaemonHostedCard(found->second, id))
            context.unavailable.insert(row.paneID);
    }
    return context;
}

void HerdrWitness::rebuildSessionWorkspaceLabels(const std::optional<RosterRows>& given) {
    // Callers that already hold the rows pass them to save a second join; none means join now. An
    // empty map is not the same as none: it says no card has a row, and clears the labels.
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> labels;
    // Without rosters the map stays empty, so labels from earlier are dropped rather than kept.
    if (herdrRosters) {
        for (const auto& [id, row] : rows)
            if (std::optional<std::string> label = herdrRosters->workspaceRoster.localLabel(row.workspaceID)) labels.emplace(id, *label);
    }
    if (labels != *workspaceLabels) {
        // A new map is put in place instead of changing the old one, so anyone still holding the
        // earlier pointer keeps a consistent set. The comparison above keeps an unchanged rebuild
        // from announcing anything.
        workspaceLabels = std::make_shared<const WorkspaceLabels>(std::move(labels));
        host.announce(Change::workspaceLabels);
    }
    // Runs even when the labels are equal, outside the comparison.
    host.refreshPanelProjectAffinity();
}

void HerdrWitness::rebuildSessionPaneNames(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> names;
    for (const auto& [id, row] : rows) {
        // The view points into `rows`, which outlives the loop body. A row without a name passes
        // none, and names judged unusable leave the card out of the map.
        std::optional<std::string_view> name;
        if (row.paneName) name = *row.paneName;
        if (std::optional<std::string> usable = SessionSnapshot::usableHerdrPaneName(name)) names.emplace(id, *usable);
    }
    host.questionBarNames().setSessionPaneNames(std::move(names));
}

void HerdrWitness::rebuildSessionHerdrAccounts(const std::optional<RosterRows>& given) {
    const RosterRows rows = given ? *given : rosterRowsBySession();
    std::map<std::string, std::string> hints;
    for (const auto& [id, row] : rows)
        if (std::optional<std::string> hint = AccountTag::herdrHint(row.tokensLimit)) hints.emplace(id, *hint);
    // Cards without a hint are simply absent, so losing one also makes the maps differ and is
    // announced.
    if (hints != accounts) {
        accounts = std::move(hints);
        host.announce(Change::accounts);
    }
}

void HerdrWitness::rebuildRosterNames(const RosterRows& rows) {
    StoreOperation operation(host.cards());
    // One set of rows feeds all the steps, so labels, pane names and accounts describe the same
    // join and the process checks behind it are not repeated.
    rebuildSessionWorkspaceLabels(rows);
    rebuildSessionPaneNames(rows);
    rebuildSessionHerdrAccounts(rows);
    host.rebuildSessionNameInputs(*SettingsStore::defaults(), rows);
}

void HerdrWitness::refreshWorkspaceLabelsIfNeeded(TimePoint at) {
    if (herdrRosters) herdrRosters->refreshWorkspaceLabelsIfNeeded(at);
}

void HerdrWitness::noteWorkspaceFetchFailure(TimePoint at) {
    if (herdrRosters) herdrRosters->noteWorkspaceFetchFailure(at);
}

void HerdrWitness::refreshTabLabelsIfNeeded(TimePoint at) {
    if (herdrRosters) herdrRosters->refreshTabLabelsIfNeeded(at);
}

void HerdrWitness::noteTabFetchFailure(TimePoint at) {
    if (herdrRosters) herdrRosters->noteTabFetchFailure(at);
}

void HerdrWitness::completeTabFetch(const std::optional<std::vector<HerdrTab>>& tabs, TimePoint at) {
    if (herdrRosters) herdrRosters->completeTabFetch(tabs, at);
}

// Uses no member, so it works on whatever defaults the caller passes and does not depend on
// `herdrRosters`.
void HerdrWitness::reconcileStoredNames(UserDefaults& defaults, std::optional<TimePoint> notNewerThan,
                                        const SessionNameStore::ObservedLabel& observedLabel) {
    SessionNameStore::reconcile(defaults, notNewerThan, observedLabel);
}

} // namespace torvel
