#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <array>
#include <string_view>

// The Claude desktop app's two sources share one creature seat and the rule target "claude-app":
// folds the stored creature rules of the old targets into one and drops the seats the old names
// hold, once.
namespace torvel::ClaudeAppMascotMigration {

inline constexpr std::string_view markerKey = "claudeAppMascotMigrated";
inline constexpr std::array<std::string_view, 2> oldTargets{"cowork", "claudechat"};
inline constexpr std::string_view newTarget = "claude-app";

void runIfNeeded(UserDefaults& defaults);

} // namespace torvel::ClaudeAppMascotMigration
