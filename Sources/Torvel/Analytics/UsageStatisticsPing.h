#pragma once

#include <functional>
#include <string>

namespace torvel {

// The anonymous usage ping's launch bookkeeping and its daily send.
struct UsageStatisticsPing {
    // Notes which disclosures the running version requires.
    std::function<void(const std::string& runningVersion)> recordCountsDisclosureRequirement;
    std::function<void()> recordDisclosureRequirement;
    // Records whether the install is new or existing.
    std::function<void()> recordOrigin;
    // Schedules the launch ping.
    std::function<void()> start;
    // Sends the daily ping when one is due.
    std::function<void()> sendIfDue;
    // The process runs under a test harness.
    std::function<bool()> isRunningUnderTests;

    // Until the ping exists nothing is recorded or sent. Whether a harness runs the process is
    // unknown, so it counts as one: nothing private is recorded on that guess.
    static UsageStatisticsPing standIn();
};

} // namespace torvel
