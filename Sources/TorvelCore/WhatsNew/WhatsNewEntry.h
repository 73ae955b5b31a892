#pragma once

#include "TorvelCore/WhatsNew/WhatsNewHighlight.h"

#include <string>
#include <vector>

namespace torvel {

// What the What's New window shows for one version.
struct WhatsNewEntry {
    std::string version = "";
    std::vector<WhatsNewHighlight> highlights = {};
    // The card shows the usage-statistics row, and the entry keeps coming back until it was seen.
    bool showsUsageStatisticsSwitch = false;
    bool offersUsageBridge = false;
    // The statistics row adds the note on the session counts.
    bool disclosesUsageCounts = false;

    bool operator==(const WhatsNewEntry&) const = default;
};

} // namespace torvel
