#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Tidying a tab: which of its cards would be archived and how many stay because they are priority or
// pinned.
struct TabTidyPlan {
    PanelTab tab = PanelTab::pending;
    // Ascending.
    std::vector<std::string> archivable;
    int staying = 0;

    bool operator==(const TabTidyPlan&) const = default;
};

// Only Pending and Done can be tidied. Priority cards and pinned cards always stay; a card that is
// both counts once.
std::optional<TabTidyPlan> tabTidyPlan(const TabMembership& membership, const std::set<std::string>& pinned,
                                       PanelTab tab);

} // namespace torvel
