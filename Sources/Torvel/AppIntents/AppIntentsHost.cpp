/*
 * Gives callers the store at once when it exists, and otherwise queues them until the launch has
 * finished. launchFinished releases the queue in order of arrival, one event-loop turn later.
 */
#include "Torvel/AppIntents/AppIntentsHost.h"

#include "Torvel/SettingsUI/SettingsWindowController.h"
#include "Torvel/Store/AppState.h"

#include <QTimer>

namespace torvel {

AppIntentsHost::AppIntentsHost(StoreLookup store, QObject* parent) : QObject(parent), store(std::move(store)) {}

AppIntentsHost& AppIntentsHost::shared() {
    static AppIntentsHost* const host =
        new AppIntentsHost([]() -> AppState* { return SettingsWindowController::shared().appState.data(); });
    return *host;
}

void AppIntentsHost::appState(std::function<void(AppState* store)> ready) {
    if (AppState* found = store()) return ready(found);
    if (launched) return ready(nullptr);
    // The store is looked up again on release, since the launch may have created it meanwhile; it
    // can still be null.
    waitForTheLaunchOnce([this, ready = std::move(ready)] { ready(store()); });
}

void AppIntentsHost::waitForTheLaunchOnce(std::function<void()> then) { waiting.push_back(std::move(then)); }

void AppIntentsHost::launchFinished() {
    if (launched) return;
    launched = true;
    // One more turn, so that what the launch queued for the loop has run first.
    QTimer::singleShot(0, this, [this] {
        // Moved out first, so the loop runs over a list that no callback can change.
        std::vector<std::function<void()>> ready = std::move(waiting);
        waiting.clear();
        for (const auto& callback : ready) callback();
    });
}

} // namespace torvel
