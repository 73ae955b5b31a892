#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Menus/MenuItem.h"
#include "TorvelCore/List/GroupHeaderMenuModel.h"

#include <functional>
#include <string>
#include <vector>

// A group header's context menu as a menu tree.
namespace torvel::GroupHeaderMenuBuilder {

// What the menu's items run; an item whose action is missing is left out.
struct Actions {
    std::function<void(const std::vector<std::string>& ids)> archiveGroup;
    std::function<void()> toggleCollapsed;
    std::function<void()> togglePin;
    std::function<void()> moveGroupUp;
    std::function<void()> moveGroupDown;
};

// Nothing for the plate and the just-done lane; otherwise "Archive group" and a separator while
// some card can be archived, the moves the group's band allows, "Expand" or "Collapse", and for
// workspace and trailing groups "Pin" or "Unpin".
std::vector<MenuItem> build(const GroupHeaderMenuModel& model, const TextLookup& string, const Actions& actions);

} // namespace torvel::GroupHeaderMenuBuilder
