/*
 * Fills every callback with one that records and sends nothing, so callers need not test for empty
 * ones; only the first leaves a log note.
 */
#include "Torvel/Analytics/UsageStatisticsPing.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

UsageStatisticsPing UsageStatisticsPing::standIn() {
    UsageStatisticsPing ping;
    ping.recordCountsDisclosureRequirement = [](const std::string&) { logStandInOnce("usage statistics ping"); };
    ping.recordDisclosureRequirement = [] {};
    ping.recordOrigin = [] {};
    ping.start = [] {};
    ping.sendIfDue = [] {};
    ping.isRunningUnderTests = [] { return true; };
    return ping;
}

} // namespace torvel
