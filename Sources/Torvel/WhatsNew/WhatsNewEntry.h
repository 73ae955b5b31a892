#pragma once

#include <string>
#include <vector>

namespace torvel {

// What the What's New window shows for one version.
struct WhatsNewEntry {
    std::string version = "";
    std::vector<std::string> highlights = {};
    bool showsUsageStatisticsSwitch = false;
    bool offersUsageBridge = false;
    bool disclosesUsageCounts = false;

    bool operator==(const WhatsNewEntry&) const = default;
};

} // namespace torvel
