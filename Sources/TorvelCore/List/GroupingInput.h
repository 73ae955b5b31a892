#pragma once

#include "TorvelCore/Organization/PanelGroups.h"
#include "TorvelCore/Organization/TabMembership.h"
#include "TorvelCore/Organization/TabSelection.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::SessionListView {

// What one grouping run reads, gathered by the list once per rebuild.
struct GroupingInput {
    // The store's panel for the cards that are not hidden: the plate ids and the ordered groups.
    PanelGroups panel;
    // Completion mode: the one card shown.
    std::optional<std::string> onlySessionId;
    std::set<std::string> sealed;
    std::set<std::string> pending;
    TabMembership membership;
    TabSelection selection;
    // The cards the done engine seats in the just-done lane, in lane order.
    std::vector<std::string> justDoneLane;
    std::set<std::string> arrangeHeldGroups;
    std::set<std::string> pinnedWorkspaces;
    std::set<std::string> engagedCardIds;
    bool limitFilterActive = false;
    // The after-glow holds the plate's place while it empties.
    bool plateHeld = false;
    // "Needs you" upper-cased in the user's language.
    std::string needsYouLabel;
};

} // namespace torvel::SessionListView
