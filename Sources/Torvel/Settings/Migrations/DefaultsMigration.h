#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <string_view>

// Carries the settings of the app's previous bundle identifier over, once.
namespace torvel::DefaultsMigration {

inline constexpr std::string_view markerKey = "skerrow_defaults_migrated_v1";

// Copies every key of the old domain that `into` lacks (the current value wins; the marker itself
// is never copied), then sets the marker, also when there is no old domain. The old domain is the
// file of that name beside `into`'s own file; it is only read, never written.
void migrateIfNeeded(UserDefaults& into, std::string_view oldDomainName);

} // namespace torvel::DefaultsMigration
