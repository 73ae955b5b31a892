#pragma once

#include "Torvel/Menus/MenuItem.h"
#include "Torvel/Menus/SessionCardMenuActions.h"
#include "Torvel/Menus/SessionCardMenuModel.h"
#include "Torvel/L10n/TextLookup.h"

#include <vector>

// A card's context menu as a tree. Its mascot submenu waits for the creature cast: until the cast
// keeps rules the menu offers no mascot choices rather than checks that would change nothing.
namespace torvel::SessionCardMenuBuilder {

std::vector<MenuItem> build(const SessionCardMenuModel& model, const TextLookup& string,
                            const SessionCardMenuActions& actions);

} // namespace torvel::SessionCardMenuBuilder
