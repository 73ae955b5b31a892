#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroup.h"

#include <string>
#include <vector>

namespace torvel {

// The panel's layout: the ids on the needs-you plate, in plate order, and the ordered groups.
struct PanelGroups {
    std::vector<std::string> pinned;
    std::vector<PanelGroup> groups;

    bool operator==(const PanelGroups&) const = default;
};

} // namespace torvel
