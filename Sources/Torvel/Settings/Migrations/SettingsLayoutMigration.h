#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string_view>

// Brings replaced, merged and retired settings keys into today's form, once.
namespace torvel::SettingsLayoutMigration {

inline constexpr std::string_view markerKey = "settingsLayoutMigrated_v20";

// Removes "soundCustomPath_8bit_submit" on every run; the rest runs once, guarded by the marker:
// the mascot choices, the mascot speed, the old master switch of the hot keys, the old list of
// excluded hook folders, and the retired keys.
void runIfNeeded(UserDefaults& defaults);

} // namespace torvel::SettingsLayoutMigration
