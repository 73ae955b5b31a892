#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroup.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The kinds of cards the user hides from the open panel.
struct PanelViewFilter {
    bool hideWorking = false;
    bool hidePending = false;
    bool hideIdle = false;
    bool hideDone = false;

    static PanelViewFilter none() { return {}; }
    static PanelViewFilter all() { return {true, true, true, true}; }

    bool operator==(const PanelViewFilter&) const = default;
};

// A group with the ids to draw and how many of each kind it hides.
struct FilteredPanelGroup {
    PanelGroup group;
    std::vector<std::string> visibleIds;
    int hiddenWorking = 0;
    int hiddenIdle = 0;
    int hiddenDone = 0;
    int hiddenPending = 0;

    bool operator==(const FilteredPanelGroup&) const = default;
};

// One result per group, in order. Cards that need the user, ids without a snapshot and the
// always-visible ids are never hidden; a sealed card counts as done whatever its status.
std::vector<FilteredPanelGroup> applyViewFilter(const std::vector<PanelGroup>& groups,
                                                const std::map<std::string, SessionSnapshot>& sessions,
                                                const PanelViewFilter& filter, const std::set<std::string>& sealedIds,
                                                const std::set<std::string>& pendingIds,
                                                const std::set<std::string>& alwaysVisible);

// The groups narrowed to the ids of the set, empty groups dropped; an empty set narrows nothing.
std::vector<PanelGroup> applyPinSpotlight(const std::vector<PanelGroup>& groups, const std::set<std::string>& pinned);
std::vector<PanelGroup> applyPrioritySpotlight(const std::vector<PanelGroup>& groups,
                                               const std::set<std::string>& priority);

} // namespace torvel
