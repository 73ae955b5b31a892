/*
 * Gives the settings pages read access to the store held by the settings window controller. The
 * functions from live() capture nothing and fetch the store pointer at each call, so they notice a
 * store that is set or cleared later; followLive() instead binds to the store present when it is
 * called.
 */
#include "Torvel/SettingsUI/Pages/StoreSessions.h"

#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"
#include "Torvel/Store/Cards/CardIdSets.h"

namespace torvel {

StoreSessions StoreSessions::live() {
    return {
        .sessions = []() -> const std::map<std::string, SessionSnapshot>* {
            const AppState* store = SettingsWindowController::shared().appState;
            // Points at the store's own map, not a copy, so use it at once rather than keep it.
            return store ? &store->sessionMap() : nullptr;
        },
        .pinnedIds = [] {
            const AppState* store = SettingsWindowController::shared().appState;
            return store ? store->cardIdSets().pinnedSessionIds() : std::set<std::string>();
        },
        .hiddenSessionIds = [] {
            const AppState* store = SettingsWindowController::shared().appState;
            return store ? store->cardIdSets().hiddenSessionIds() : std::set<std::string>();
        },
        .paneNames = [] {
            const AppState* store = SettingsWindowController::shared().appState;
            return store ? store->questionBarNames().sessionPaneNames() : std::map<std::string, std::string>();
        },
    };
}

void StoreSessions::followLive(QObject* context, std::function<void()> changed) {
    AppState* store = SettingsWindowController::shared().appState;
    // With no store yet nothing is connected, and no later attempt is made from here.
    if (!store) return;
    QObject::connect(store, &AppState::sessionsChanged, context, changed);
    QObject::connect(store, &AppState::pinnedSessionIdsChanged, context, changed);
}

} // namespace torvel
