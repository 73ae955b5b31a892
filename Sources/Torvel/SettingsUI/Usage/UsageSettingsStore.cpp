#include "Torvel/SettingsUI/Usage/UsageSettingsStore.h"

#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Store/AppState.h"

#include <memory>

namespace torvel {

namespace {

AppState* store() { return SettingsWindowController::shared().appState.data(); }

} // namespace

// The store's usage state (meters, environment lines, the limits timer, asks and remembered
// names) is read through here once the store holds it; until then the page shows no account.
UsageSettingsStore UsageSettingsStore::live() {
    UsageSettingsStore live;
    live.present = [] { return store() != nullptr; };
    auto pageVisible = std::make_shared<bool>(false);
    live.usagePageVisible = [pageVisible] { return *pageVisible; };
    live.setUsagePageVisible = [pageVisible](bool visible) { *pageVisible = visible; };
    live.refreshLimitsIfDue = [](bool force) {
        if (AppState* current = store()) current->refreshLimitsIfDue(force);
    };
    live.restartProjectsWatcher = [] {
        if (AppState* current = store()) {
            current->discovery.tearDownProjectsWatcher();
            current->discovery.startProjectsWatcher();
        }
    };
    return live;
}

} // namespace torvel
