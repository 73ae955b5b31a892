#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string>
#include <string_view>

// Merges the old per-terminal sections ("No workspace · " followed by a terminal's name) into the
// one Terminal section in the legacy organisation keys, once.
namespace torvel::TerminalSectionMigration {

inline constexpr std::string_view markerKey = "terminalSectionMerged_v1";

// A label with the no-workspace prefix whose remainder is not empty, not the Terminal bucket and
// not one of the app-section buckets.
bool isLegacyTerminalLabel(std::string_view label);

// Runs the Codex app section migration first, so that it never meets the old Codex label.
void migrateIfNeeded(UserDefaults& defaults);

} // namespace torvel::TerminalSectionMigration
