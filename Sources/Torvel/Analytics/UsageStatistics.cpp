#include "Torvel/Analytics/UsageStatistics.h"

#include "Torvel/Analytics/UsageStatisticsSwitch.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {

UsageStatistics UsageStatistics::standIn() {
    UsageStatistics statistics;
    statistics.buildAllowsSending = [] { return false; };
    // The user's switch is kept, so it holds once the ping can send.
    statistics.isEnabled = [] { return SettingsStore::defaults()->boolForKey(UsageStatisticsSwitch::key); };
    statistics.countsInitialized = [] { return false; };
    statistics.defaults = [] { return SettingsStore::defaults(); };
    return statistics;
}

} // namespace torvel
