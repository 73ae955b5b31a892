#include "Torvel/Analytics/UsageStatistics.h"

#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

UsageStatistics UsageStatistics::standIn() {
    UsageStatistics statistics;
    statistics.buildAllowsSending = [] { return false; };
    statistics.isEnabled = [] { return false; };
    statistics.countsInitialized = [] { return false; };
    statistics.defaults = [] { return SettingsStore::defaults(); };
    return statistics;
}

} // namespace torvel
