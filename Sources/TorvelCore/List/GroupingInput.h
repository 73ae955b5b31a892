#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Organization/Tabs/TabMembership.h"
#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "TorvelCore/Status/Done/RetainedPlace.h"

#include <map>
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
    // The cards seated in the just-done block and their top-to-bottom order; seated cards leave
    // their groups for the lane.
    std::set<std::string> justDoneSeats;
    std::vector<std::string> justDoneSeatOrder;
    // The card orders frozen while a just-done card is held in its group.
    std::map<std::string, std::vector<std::string>> justDoneFrozenOrders;
    std::set<std::string> arrangeHeldGroups;
    std::set<std::string> pinnedWorkspaces;
    std::set<std::string> engagedCardIds;
    // Where each engaged card was drawn when its engagement began: it stays there meanwhile.
    std::map<std::string, RetainedPlace> engagedRetention;
    bool limitFilterActive = false;
    // The after-glow holds the plate's place while it empties.
    bool plateHeld = false;
    // "Needs you" upper-cased in the user's language.
    std::string needsYouLabel;
};

} // namespace torvel::SessionListView
