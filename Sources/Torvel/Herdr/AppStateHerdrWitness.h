#pragma once

#include "Torvel/Herdr/HerdrRosters.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Herdr/WitnessSocketPathBox.h"
#include "Torvel/Process/CodexPaneProcessReader.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"
#include "TorvelCore/Herdr/WitnessJoinRefresh.h"
#include "TorvelCore/Jump/DaemonCodexJumpContext.h"
#include "TorvelCore/Jump/HerdrTab.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/WitnessSample.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class UserDefaults;

// The store's side of herdr (Herdr/AppState+HerdrRosters.cpp, +HerdrWitness.cpp, +HerdrLabels.cpp):
// its tab and workspace rosters, the witness subscriber and what it reports, and the labels,
// pane names and accounts the cards take from the roster rows.
class AppStateHerdrWitness : public StoreTopic<AppStateHerdrWitness> {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;
    using WitnessJoinRefresh = torvel::WitnessJoinRefresh;
    using RosterRows = std::map<std::string, HerdrWitnessAgent>;
    using DaemonCodexJumpContext = torvel::DaemonCodexJumpContext;

    // Puts herdr's rosters behind `herdrTabs` and `herdrWorkspaces`; the app does it at launch.
    void installHerdrRosters();
    std::unique_ptr<HerdrRosters> herdrRosters;

    // With session discovery; a store the app never installed herdr into runs none.
    void startWitnessSubscriber();
    void stopWitnessSubscriber();
    void requestWitnessRestatement();
    void applyWitnessEvent(const HerdrWitnessSubscriber::Event& event, const std::optional<std::string>& rosterSocketPath);
    // The heartbeat's step: captured panes and socket environments, labels and names.
    void refreshWitnessJoins();
    static WitnessJoinRefresh witnessJoinRefresh(const Sessions& sessions);
    void retireDaemonHostedPaneReadings();

    RosterRows rosterRowsBySession() const;
    std::vector<HerdrWitnessAgent> orderedRosterRows() const;
    bool isDeadPerIsland(const std::string& sessionId) const;
    DaemonCodexJumpContext daemonCodexJumpContext() const;
    void rebuildSessionWorkspaceLabels(const std::optional<RosterRows>& rows);
    void rebuildSessionPaneNames(const std::optional<RosterRows>& rows);
    void rebuildSessionHerdrAccounts(const std::optional<RosterRows>& rows);
    // Redraws every name the cards take from the joined roster rows: workspace labels, pane names,
    // accounts and the cards' name inputs.
    void rebuildRosterNames(const RosterRows& rows);
    // Where the Codex pane proofs read the panes' processes; this machine's unless a test
    // replaces it. Read only while a daemon-hosted Codex card waits for a pane.
    CodexPaneProcessReader::Facts codexPaneProcesses = CodexPaneProcessReader::Facts::system();

    void refreshWorkspaceLabelsIfNeeded(TimePoint now);
    void noteWorkspaceFetchFailure(TimePoint now);
    void refreshTabLabelsIfNeeded(TimePoint now);
    void noteTabFetchFailure(TimePoint now);
    // Names are reconciled and rebuilt in the settings store's defaults.
    void completeTabFetch(const std::optional<std::vector<HerdrTab>>& tabs, TimePoint now);
    // Stored names the tabs no longer show give way; names written after `notNewerThan` stay.
    void reconcileStoredNames(UserDefaults& defaults, std::optional<TimePoint> notNewerThan,
                              const SessionNameStore::ObservedLabel& observedLabel);

    const std::vector<HerdrWitnessAgent>& herdrRoster() const { return herdr.herdrRoster; }
    const std::map<std::string, HerdrWitnessAgent>& herdrRosterByPane() const { return herdr.herdrRosterByPane; }
    const std::optional<std::string>& herdrRosterSocketPath() const { return herdr.herdrRosterSocketPath; }
    const std::optional<bool>& herdrWitnessUsable() const { return herdr.herdrWitnessUsable; }
    const std::map<std::string, std::string>& sessionWorkspaceLabels() const { return *herdr.sessionWorkspaceLabels; }
    const std::map<std::string, std::string>& sessionHerdrAccounts() const { return herdr.sessionHerdrAccounts; }
    // herdr's label caches; none in a store the app never installed herdr into.
    const HerdrWorkspaceRoster* workspaceRoster() const { return herdrRosters ? &herdrRosters->workspaceRoster : nullptr; }
    const HerdrTabRoster* tabRoster() const { return herdrRosters ? &herdrRosters->tabRoster : nullptr; }
    WitnessSocketPathBox& witnessSocketPaths() { return *herdr.witnessSocketPaths; }
    const HerdrWitness::Subscriber& witnessSubscriber() const { return herdr.witnessSubscriber; }
    HerdrWitness herdr;

private:
    void setPendingWitnessRosterSocketPath(std::optional<std::string> path);
    std::optional<std::string> takePendingWitnessRosterSocketPath();
    void applyWitnessSample(const std::string& sessionId, const WitnessSample& sample);
    void applyWitnessUsable(bool usable);
    void applyWitnessRoster(const std::vector<HerdrWitnessAgent>& rows, const std::optional<std::string>& socketPath);
    void reloadHerdrLabels();
};

} // namespace torvel
