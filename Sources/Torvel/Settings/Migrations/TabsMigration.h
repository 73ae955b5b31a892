#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string_view>

// Turns the older focus lens and its switches into a stored tab selection, once.
namespace torvel::TabsMigration {

inline constexpr std::string_view markerKey = "panelTabsMigrated";

void runIfNeeded(UserDefaults& defaults);

} // namespace torvel::TabsMigration
