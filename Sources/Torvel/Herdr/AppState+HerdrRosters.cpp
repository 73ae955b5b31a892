/*
 * Connects the workspace and tab rosters to the store: it fills a host with callbacks, builds the
 * rosters from it, then gives their feeds to the store. It also sets the subscriber factory,
 * without which `startWitnessSubscriber` returns at once.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Organization/PanelProjectRuntime.h"
#include "Torvel/Store/Cards/SessionNames.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

void AppStateHerdrWitness::installHerdrRosters() {
    // The lambda holds the box and resolves the path when called, so sockets replaced later by
    // `refreshWitnessJoins` are seen.
    HerdrRostersHost host = HerdrRostersHost::system([box = herdr.witnessSocketPaths] { return box->resolve(); },
                                                     [this] { return store().now(); });
    host.workspaceSettled = [this] { store().panelProjectRuntime().workspaceSettled = true; };
    host.workspaceFetchFailed = [this] { store().settlePanelOrganizationMigrationIfReady(); };
    host.workspaceLabelsLanded = [this] { rebuildSessionWorkspaceLabels(std::nullopt); };
    // `herdrRosters` is still unset here; the inner lookup reads it through `this` when it runs,
    // after the assignment below.
    host.reconcileTabNames = [this](std::optional<TimePoint> notNewerThan) {
        reconcileStoredNames(*SettingsStore::defaults(), notNewerThan,
                             [this](const std::string& tabID) { return herdrRosters->tabRoster.label(tabID); });
    };
    host.tabsChanged = [this] { store().sessionNames().rebuildSessionNameInputs(*SettingsStore::defaults()); };
    host.sessionWorkspaceLabels = [this] { return herdr.sessionWorkspaceLabels; };
    herdrRosters = std::make_unique<HerdrRosters>(std::move(host));
    herdrRosters->fill(store().sessionNames().herdrTabs);
    store().herdrWorkspaces = herdrRosters->workspaceFeed();
    herdr.makeSubscriber = HerdrWitness::systemFactory([] { return WallClock::now(); });
    store().liveness.requestWitnessRestatement = [this] { requestWitnessRestatement(); };
}

} // namespace torvel
