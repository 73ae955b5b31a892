/*
 * Builds a watcher set in which starting the app-server watcher arms the hook trust model if Codex
 * is enabled for the app host, and disarming it disarms that model whatever the removal reason.
 */
#include "Torvel/Store/StoreWatchers.h"

#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"

namespace torvel {

StoreWatchers StoreWatchers::standIn() {
    // The host-app termination and Claude window slots stay empty here; calling an empty
    // std::function throws.
    StoreWatchers watchers;
    watchers.startCodexAppServerWatcher = [] {
        logStandInOnce("Codex app-server watcher");
        // The trust in the app's hooks is followed while Codex is on, client or not.
        if (ConfigInstaller::isEnabled("codex", HookInstaller::appHost())) CodexHookTrustModel::shared().arm();
    };
    watchers.disarmCodexAppServerWatcher = [](StatusRemovalReason) { CodexHookTrustModel::shared().disarm(); };
    watchers.removeCodexAppServerEnablementObserver = [] {};
    watchers.startCodexCLIQuestions = [] { logStandInOnce("Codex CLI questions"); };
    watchers.shutdownCodexCLIQuestions = [] {};
    return watchers;
}

} // namespace torvel
