#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Menus/MenuItem.h"

#include <functional>
#include <vector>

// The context menu of a tab that can be tidied: one item, built afresh each time the menu opens.
namespace torvel::TabMenuBuilder {

// The item is enabled only with something to archive; choosing it hands the plan's tab to `onArchive`,
// which archives what the store finds archivable at that moment. Without an action it does nothing.
std::vector<MenuItem> build(const TabTidyPlan& plan, const TextLookup& string, std::function<void(PanelTab)> onArchive);

} // namespace torvel::TabMenuBuilder
