/*
 * Narrows panel groups while keeping the order of groups and ids. The view filter returns one
 * result per group, even if nothing in it stays visible, and counts what it hid by kind. The
 * spotlights instead drop groups without a chosen id and keep no counts.
 */
#include "TorvelCore/Organization/Tabs/PanelViewFilter.h"

namespace torvel {

std::vector<FilteredPanelGroup> applyViewFilter(const std::vector<PanelGroup>& groups,
                                                const std::map<std::string, SessionSnapshot>& sessions,
                                                const PanelViewFilter& filter, const std::set<std::string>& sealedIds,
                                                const std::set<std::string>& pendingIds,
                                                const std::set<std::string>& alwaysVisible) {
    std::vector<FilteredPanelGroup> filtered;
    filtered.reserve(groups.size());
    for (const PanelGroup& group : groups) {
        FilteredPanelGroup result{group, {}, 0, 0, 0, 0};
        for (const std::string& id : group.ids) {
            const auto found = sessions.find(id);
            bool hidden = false;
            // An id that is always visible or has no known session is shown and not counted.
            if (!alwaysVisible.contains(id) && found != sessions.end()) {
                const AgentActivity status = found->second.status;
                const bool sealed = sealedIds.contains(id);
                // The order of these tests decides which switch applies. A session that needs
                // input stays visible even when sealed, a sealed one counts as done even while
                // working, and a working one is not treated as pending.
                if (status == AgentActivity::needsInput) {
                    hidden = false;
                } else if (sealed) {
                    hidden = filter.hideDone;
                    // The flag adds 0 or 1. With `hideDone` on, a group of one sealed session and
                    // two idle ones gets `hiddenDone` 1 and, if `hideIdle` is off, two visible
                    // ids.
                    result.hiddenDone += hidden;
                } else if (status == AgentActivity::working || status == AgentActivity::workingBackground) {
                    hidden = filter.hideWorking;
                    result.hiddenWorking += hidden;
                } else if (pendingIds.contains(id)) {
                    hidden = filter.hidePending;
                    result.hiddenPending += hidden;
                } else {
                    // What remains is neither waiting for input, sealed, working nor pending, and
                    // counts as idle.
                    hidden = filter.hideIdle;
                    result.hiddenIdle += hidden;
                }
            }
            if (!hidden) result.visibleIds.push_back(id);
        }
        filtered.push_back(std::move(result));
    }
    return filtered;
}

std::vector<PanelGroup> applyPinSpotlight(const std::vector<PanelGroup>& groups, const std::set<std::string>& pinned) {
    // An empty set means that no spotlight is on; without this line every group would be dropped.
    // A set whose ids match no group does give an empty list.
    if (pinned.empty()) return groups;
    std::vector<PanelGroup> narrowed;
    for (const PanelGroup& group : groups) {
        PanelGroup kept{group.header, {}};
        for (const std::string& id : group.ids) {
            if (pinned.contains(id)) kept.ids.push_back(id);
        }
        // A group that lost all its ids is left out together with its header.
        if (!kept.ids.empty()) narrowed.push_back(std::move(kept));
    }
    return narrowed;
}

std::vector<PanelGroup> applyPrioritySpotlight(const std::vector<PanelGroup>& groups,
                                               const std::set<std::string>& priority) {
    // The same narrowing with another set, so an empty priority set also returns the groups
    // unchanged.
    return applyPinSpotlight(groups, priority);
}

} // namespace torvel
