#include "Torvel/Store/AppState.h"

#include "Torvel/Organization/PanelProjectRuntime.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

void AppState::installHerdrRosters() {
    HerdrRostersHost host = HerdrRostersHost::system([box = herdr.witnessSocketPaths] { return box->resolve(); },
                                                     [this] { return now(); });
    host.workspaceSettled = [this] { panelProjectRuntime().workspaceSettled = true; };
    host.workspaceFetchFailed = [this] { settlePanelOrganizationMigrationIfReady(); };
    host.workspaceLabelsLanded = [this] { rebuildSessionWorkspaceLabels(std::nullopt); };
    host.reconcileTabNames = [this](std::optional<TimePoint> notNewerThan) {
        reconcileStoredNames(*SettingsStore::defaults(), notNewerThan,
                             [this](const std::string& tabID) { return herdrRosters->tabRoster.label(tabID); });
    };
    host.tabsChanged = [this] { rebuildSessionNameInputs(*SettingsStore::defaults()); };
    host.sessionWorkspaceLabels = [this] { return herdr.sessionWorkspaceLabels; };
    herdrRosters = std::make_unique<HerdrRosters>(std::move(host));
    herdrRosters->fill(herdrTabs);
    herdrWorkspaces = herdrRosters->workspaceFeed();
    herdr.makeSubscriber = HerdrWitness::systemFactory([] { return WallClock::now(); });
    liveness.requestWitnessRestatement = [this] { requestWitnessRestatement(); };
}

} // namespace torvel
