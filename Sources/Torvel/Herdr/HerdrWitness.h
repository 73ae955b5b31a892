#pragma once

#include "Torvel/Herdr/HerdrRosters.h"
#include "Torvel/Herdr/HerdrWorkspaceFeed.h"
#include "Torvel/Herdr/WitnessSocketPathBox.h"
#include "Torvel/Process/CodexPaneProcessReader.h"
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"
#include "TorvelCore/Herdr/WitnessJoinRefresh.h"
#include "TorvelCore/Jump/DaemonCodexJumpContext.h"
#include "TorvelCore/Jump/HerdrTab.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/SessionNameStore.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/WitnessSample.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class HerdrWitnessHost;
class UserDefaults;

// The store's side of herdr: its tab and workspace rosters, the witness subscriber, where its
// socket path comes from and what it reports, and the labels, pane names and accounts the cards
// take from the roster rows. Main thread, but for the socket path box.
class HerdrWitness {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;
    using RosterRows = std::map<std::string, HerdrWitnessAgent>;
    using Subscriber = std::shared_ptr<HerdrWitnessSubscriber>;
    using EventSink = std::function<void(const HerdrWitnessSubscriber::Event& event)>;
    using RosterSourceSink = std::function<void(const std::string& socketPath)>;
    using Factory = std::function<Subscriber(HerdrWitnessSubscriber::SocketPathProvider socketPath, EventSink onEvent,
                                             RosterSourceSink onRosterSource)>;

    // What the witness announces to the views.
    enum class Change { roster, rosterSocketPath, pendingRosterSocketPath, usable, workspaceLabels, accounts };

    static constexpr double tickInterval = 1;
    static constexpr double resyncInterval = 30;

    // On the app's main queue, at the given clock, with the engine's standard constants.
    static Factory systemFactory(std::function<TimePoint()> clock);
    // Start and stop wait on the subscriber's queue, so they run on the pool, off the main thread.
    static void startOffMainThread(const Subscriber& subscriber);
    static void stopOffMainThread(const Subscriber& subscriber);

    explicit HerdrWitness(HerdrWitnessHost& host);
    HerdrWitness(const HerdrWitness&) = delete;
    HerdrWitness& operator=(const HerdrWitness&) = delete;
    // A store torn down with its witness running stops it.
    ~HerdrWitness();

    // Puts herdr's rosters behind the store's tabs and workspaces; the app does it at launch.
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

    const std::vector<HerdrWitnessAgent>& herdrRoster() const { return roster; }
    const std::map<std::string, HerdrWitnessAgent>& herdrRosterByPane() const { return rosterByPane; }
    const std::optional<std::string>& herdrRosterSocketPath() const { return rosterSocketPath; }
    const std::optional<bool>& herdrWitnessUsable() const { return witnessUsable; }
    const std::map<std::string, std::string>& sessionWorkspaceLabels() const { return *workspaceLabels; }
    const std::map<std::string, std::string>& sessionHerdrAccounts() const { return accounts; }
    // herdr's label caches; none in a store the app never installed herdr into.
    const HerdrWorkspaceRoster* workspaceRoster() const { return herdrRosters ? &herdrRosters->workspaceRoster : nullptr; }
    const HerdrTabRoster* tabRoster() const { return herdrRosters ? &herdrRosters->tabRoster : nullptr; }
    WitnessSocketPathBox& witnessSocketPaths() { return *socketPaths; }
    const Subscriber& witnessSubscriber() const { return subscriber; }

    // Null until the app installs herdr: no subscriber is made and the roster stays empty.
    Factory makeSubscriber;

private:
    HerdrWitnessHost& host;

    Subscriber subscriber;
    std::shared_ptr<WitnessSocketPathBox> socketPaths = std::make_shared<WitnessSocketPathBox>();
    std::optional<std::string> pendingRosterSocketPath;
    std::optional<std::string> rosterSocketPath;
    std::vector<HerdrWitnessAgent> roster;
    std::map<std::string, HerdrWitnessAgent> rosterByPane;
    std::optional<bool> witnessUsable;
    SharedWorkspaceLabels workspaceLabels = std::make_shared<const WorkspaceLabels>();
    std::map<std::string, std::string> accounts;

    template <typename Value>
    void assign(Value& field, Value value, Change change);
    void setPendingWitnessRosterSocketPath(std::optional<std::string> path);
    std::optional<std::string> takePendingWitnessRosterSocketPath();
    void applyWitnessSample(const std::string& sessionId, const WitnessSample& sample);
    void applyWitnessUsable(bool usable);
    void applyWitnessRoster(const std::vector<HerdrWitnessAgent>& rows, const std::optional<std::string>& socketPath);
    void reloadHerdrLabels();
};

} // namespace torvel
