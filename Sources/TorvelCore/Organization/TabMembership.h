#pragma once

#include "TorvelCore/Organization/PanelTab.h"

#include <cstddef>
#include <set>
#include <string>

namespace torvel {

// The session ids each tab holds. All holds no set of its own.
struct TabMembership {
    std::set<std::string> working;
    std::set<std::string> pending;
    std::set<std::string> done;
    std::set<std::string> priority;

    // The ids of a tab; the empty set for All.
    const std::set<std::string>& ids(PanelTab tab) const;
    // The size of the tab's set, 0 for All.
    std::size_t count(PanelTab tab) const { return ids(tab).size(); }

    bool operator==(const TabMembership&) const = default;
};

} // namespace torvel
