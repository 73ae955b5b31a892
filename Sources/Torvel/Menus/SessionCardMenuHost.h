#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Menus/MenuItem.h"
#include "Torvel/Menus/PanelConversationDestination.h"
#include "Torvel/Menus/ReminderMenuModel.h"
#include "Torvel/Menus/SessionCardMenuActions.h"
#include "Torvel/Menus/SessionCardMenuModel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// A card's context menu as the card last rendered it. The card renders often and its menu opens
// rarely, so the model carries no destinations, group title or reminder rows: the resolvers work
// them out when a menu is actually built.
struct SessionCardMenuHost {
    SessionCardMenuModel model;
    SessionCardMenuActions actions;
    std::function<std::vector<PanelConversationDestination>()> resolveMoveDestinations;
    // Whether the card sits in a home of the user's choosing; when absent, the model's `movedHome`.
    std::function<bool()> resolveMovedHome;
    std::function<std::optional<std::string>()> resolveBackToGroupTitle;
    std::function<std::optional<ReminderMenuModel>()> resolveReminderMenu;
    // True as a menu starts tracking, false once it has closed.
    std::function<void(bool)> onTracking;

    std::vector<MenuItem> makeMenu(const TextLookup& string = sharedTextLookup()) const;
};

} // namespace torvel
