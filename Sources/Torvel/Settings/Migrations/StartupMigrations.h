#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>

namespace torvel {

// Brings the user defaults up to date before the application starts: carries the previous bundle
// identifier's settings over, backs up the legacy organisation keys, then runs the one-time panel
// layout, settings and mascot migrations, in that order. Each step fetches the defaults afresh
// from `defaults` (the app passes `SettingsStore::defaults`). Each step is guarded by its own
// marker, so running this on every launch is harmless.
void runStartupMigrations(const std::function<std::shared_ptr<UserDefaults>()>& defaults);

} // namespace torvel
