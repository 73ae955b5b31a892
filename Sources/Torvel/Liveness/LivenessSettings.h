#pragma once

#include "TorvelCore/Settings/SettingsStore.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace torvel::LivenessSettings {

// An integer of the shared defaults, or its registered default while the user has set none.
inline std::int64_t integer(std::string_view key, std::int64_t fallback) {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    return defaults->objectForKey(key) ? defaults->integerForKey(key) : fallback;
}

} // namespace torvel::LivenessSettings
