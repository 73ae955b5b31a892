#include "Torvel/Store/StoreWatchers.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

StoreWatchers StoreWatchers::standIn() {
    StoreWatchers watchers;
    watchers.refreshClaudeUsageIfStale = [] { logStandInOnce("Claude usage refresh"); };
    return watchers;
}

} // namespace torvel
