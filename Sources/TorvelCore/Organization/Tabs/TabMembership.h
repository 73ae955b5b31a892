#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"

#include <cstddef>
#include <map>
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

    // A held card stays in the tabs it was drawn in: each listed id with a non-empty set that
    // belongs to some tab is moved to exactly its listed tabs. Ids in no tab stay as they are.
    TabMembership holding(const std::map<std::string, std::set<PanelTab>>& held) const;
    // An engaged card keeps the tabs it had when the engagement began: every listed id is moved to
    // exactly its listed tabs, so an empty set leaves it under All only.
    TabMembership retaining(const std::map<std::string, std::set<PanelTab>>& retained) const;

    bool operator==(const TabMembership&) const = default;
};

} // namespace torvel
