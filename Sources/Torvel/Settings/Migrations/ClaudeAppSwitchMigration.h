#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string_view>

// The Claude desktop app's two sources (Cowork tasks and chats) are shown as one switch now: when
// the stored switches disagree, both are turned on, once.
namespace torvel::ClaudeAppSwitchMigration {

inline constexpr std::string_view markerKey = "claudeAppSwitchMigrated";

void runIfNeeded(UserDefaults& defaults);

} // namespace torvel::ClaudeAppSwitchMigration
