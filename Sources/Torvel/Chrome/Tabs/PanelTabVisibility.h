#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <set>

// Which of the panel's optional tabs the user shows, and keeping the stored tab selection within
// them so that a hidden tab cannot stay selected out of sight. Stateless: every call reads the store.
namespace torvel::PanelTabVisibility {

// All and Working, plus Pending, Done and Priority unless their switch ("panelChipPending",
// "panelChipDone", "panelChipParked") is stored off; an absent switch counts as on.
std::set<PanelTab> visible(const UserDefaults& in);

// Rewrites "panelTabSelection" to the canonical form of its visible part, only when that differs
// from the stored text.
void keepSelectionVisible(UserDefaults& in);

} // namespace torvel::PanelTabVisibility
