#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string_view>

// Renames the Codex desktop app's old section "No workspace · Codex" to "No workspace · Codex app"
// in the legacy organisation keys, once.
namespace torvel::CodexAppSectionMigration {

inline constexpr std::string_view markerKey = "codexAppSectionMigrated_v1";

void migrateIfNeeded(UserDefaults& defaults);

} // namespace torvel::CodexAppSectionMigration
