#pragma once

#include "TorvelCore/Status/StatusRemovalReason.h"

#include <functional>

namespace torvel {

// The store's watchers of the desktop apps, Codex and the usage readings that the app delegate
// starts at launch and stops at quit.
struct StoreWatchers {
    // Follows the Codex desktop app's threads through an app-server child.
    std::function<void()> startCodexAppServerWatcher;
    std::function<void(StatusRemovalReason reason)> disarmCodexAppServerWatcher;
    // Drops the observer of the Codex app-server switch, if one is registered.
    std::function<void()> removeCodexAppServerEnablementObserver;
    std::function<void()> startCodexCLIQuestions;
    // Closes the Codex CLI questions controller's connections, if it runs.
    std::function<void()> shutdownCodexCLIQuestions;
    // Closes the cards of a desktop app that quits; the app delegate gives the store's own when unset.
    std::function<void()> startHostAppTerminationWatch;
    // Stops the observer of the Claude window, if one runs; the store's own when unset.
    std::function<void()> shutdownClaudeWindowObserver;

    // Until the other watchers exist nothing is watched, so there is nothing to stop.
    static StoreWatchers standIn();
};

} // namespace torvel
