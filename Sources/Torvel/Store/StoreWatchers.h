#pragma once

#include "TorvelCore/Status/StatusRemovalReason.h"

#include <functional>
#include <utility>

namespace torvel {

// The store's watchers of the desktop apps and Codex that the app delegate starts at launch and
// stops at quit; a test can put its own in place of any of them.
struct StoreWatchers {
    // Follows the Codex desktop app's threads through an app-server child; the store's own when unset.
    std::function<void()> startCodexAppServerWatcher;
    std::function<void(StatusRemovalReason reason)> disarmCodexAppServerWatcher;
    // Drops the observer of the Codex switch, if one is registered; the store's own when unset.
    std::function<void()> removeCodexAppServerEnablementObserver;
    // Answers Codex CLI questions from the panel while switched on; the store's own when unset.
    std::function<void()> startCodexCLIQuestions;
    // Closes the Codex CLI questions controller's connections, if it runs; the store's own when unset.
    std::function<void()> shutdownCodexCLIQuestions;
    // Closes the cards of a desktop app that quits; the app delegate gives the store's own when unset.
    std::function<void()> startHostAppTerminationWatch;
    // Stops the observer of the Claude window, if one runs; the store's own when unset.
    std::function<void()> shutdownClaudeWindowObserver;

    // Takes `own`'s watcher for every slot left unset.
    void fillUnsetFrom(StoreWatchers own) {
        if (!startCodexAppServerWatcher) startCodexAppServerWatcher = std::move(own.startCodexAppServerWatcher);
        if (!disarmCodexAppServerWatcher) disarmCodexAppServerWatcher = std::move(own.disarmCodexAppServerWatcher);
        if (!removeCodexAppServerEnablementObserver) {
            removeCodexAppServerEnablementObserver = std::move(own.removeCodexAppServerEnablementObserver);
        }
        if (!startCodexCLIQuestions) startCodexCLIQuestions = std::move(own.startCodexCLIQuestions);
        if (!shutdownCodexCLIQuestions) shutdownCodexCLIQuestions = std::move(own.shutdownCodexCLIQuestions);
        if (!startHostAppTerminationWatch) startHostAppTerminationWatch = std::move(own.startHostAppTerminationWatch);
        if (!shutdownClaudeWindowObserver) shutdownClaudeWindowObserver = std::move(own.shutdownClaudeWindowObserver);
    }
};

} // namespace torvel
