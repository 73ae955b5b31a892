#include "Torvel/Store/StoreWatchers.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

StoreWatchers StoreWatchers::standIn() {
    StoreWatchers watchers;
    watchers.refreshClaudeUsageIfStale = [] { logStandInOnce("Claude usage refresh"); };
    watchers.startCodexAppServerWatcher = [] { logStandInOnce("Codex app-server watcher"); };
    watchers.disarmCodexAppServerWatcher = [](StatusRemovalReason) {};
    watchers.removeCodexAppServerEnablementObserver = [] {};
    watchers.startCodexCLIQuestions = [] { logStandInOnce("Codex CLI questions"); };
    watchers.shutdownCodexCLIQuestions = [] {};
    watchers.startHostAppTerminationWatch = [] { logStandInOnce("desktop app termination watch"); };
    watchers.shutdownClaudeWindowObserver = [] {};
    return watchers;
}

} // namespace torvel
