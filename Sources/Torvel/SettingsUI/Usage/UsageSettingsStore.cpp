#include "Torvel/SettingsUI/Usage/UsageSettingsStore.h"

#include "Torvel/Discovery/Discovery.h"
#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Store/AppState.h"

#include "Torvel/Usage/UsageState.h"

#include <QObject>

#include <algorithm>

namespace torvel {

namespace {

AppState* store() { return SettingsWindowController::shared().appState.data(); }

} // namespace

// The store's usage component, looked up at each call: the settings window may outlive a store.
UsageSettingsStore UsageSettingsStore::live() {
    UsageSettingsStore live;
    live.present = [] { return store() != nullptr; };
    live.accountMeters = [] {
        const AppState* current = store();
        return current ? current->usage().accountMeters() : std::vector<AccountMeter>{};
    };
    live.environmentLines = [] {
        const AppState* current = store();
        return current ? current->usage().environmentLines() : std::vector<EnvironmentAccounts::Line>{};
    };
    live.hasClaudeSessions = [] {
        const AppState* current = store();
        if (!current) return false;
        const auto& cards = current->sessionMap();
        return std::any_of(cards.begin(), cards.end(), [](const auto& card) { return card.second.source == "claude"; });
    };
    live.now = [] {
        const AppState* current = store();
        return current ? current->usage().limitsClock() : WallClock::now();
    };
    live.followChanges = [](QObject* context, std::function<void()> changed) {
        AppState* current = store();
        if (!current) return;
        QObject::connect(&current->usage(), &UsageState::accountMetersChanged, context, changed);
        QObject::connect(&current->usage(), &UsageState::environmentLinesChanged, context, changed);
    };
    live.followSessions = [](QObject* context, std::function<void()> changed) {
        if (AppState* current = store()) QObject::connect(current, &AppState::sessionsChanged, context, changed);
    };
    live.usagePageVisible = [] {
        const AppState* current = store();
        return current && current->usage().usagePageVisible();
    };
    live.setUsagePageVisible = [](bool visible) {
        if (AppState* current = store()) current->usage().setUsagePageVisible(visible);
    };
    live.updateLimitsTimer = [] {
        if (AppState* current = store()) current->usage().updateLimitsTimer();
    };
    live.refreshLimitsIfDue = [](bool force) {
        if (AppState* current = store()) current->usageUpkeep().refreshLimitsIfDue(force);
    };
    live.initializeUsageSelection = [] {
        if (AppState* current = store()) current->usage().initializeUsageSelectionIfNeeded(current->usage().limitsClock());
    };
    live.refreshClaudeUsageIfStale = [] {
        if (AppState* current = store()) current->usageUpkeep().refreshClaudeUsageIfStale();
    };
    live.abandonUsageAsks = [] {
        if (AppState* current = store()) current->usage().renewUsageAskGeneration();
    };
    live.restartProjectsWatcher = [] {
        if (AppState* current = store()) {
            current->discovery().service.tearDownProjectsWatcher();
            current->discovery().service.startProjectsWatcher();
        }
    };
    return live;
}

} // namespace torvel
