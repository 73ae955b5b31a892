#include "Torvel/Store/AppState.h"

#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

void AppState::installHerdrRosters() {
    herdrRosters = std::make_unique<HerdrRosters>(HerdrRostersHost::system(
        [this]() -> const Sessions& { return sessionStore; },
        [this] { rebuildSessionNameInputs(*SettingsStore::defaults()); }, [this] { return now(); }));
    herdrRosters->fill(herdrTabs);
    herdrWorkspaces = herdrRosters->workspaceFeed();
}

} // namespace torvel
