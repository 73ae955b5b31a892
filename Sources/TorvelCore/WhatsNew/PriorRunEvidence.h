#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// The defaults keys that show the app ran for this user before the What's New marker existed.
struct PriorRunEvidence {
    static constexpr std::string_view welcomeSeenKey = "onboarding_v11_seen";
    // The updater's own launched-before flag and last-check date. There is no updater on Linux,
    // so nothing writes these two here; they are read for settings carried over from elsewhere.
    static constexpr std::string_view updaterLaunchedKey = "updaterHasLaunchedBefore";
    static constexpr std::string_view updaterLastCheckKey = "updaterLastCheckTime";
    static constexpr std::array<std::string_view, 3> keys{welcomeSeenKey, updaterLaunchedKey, updaterLastCheckKey};

    std::set<std::string> presentKeys = {};

    bool hasRunBefore() const { return !presentKeys.empty(); }

    // The two flags count when true; the last-check key counts when anything is stored under it.
    static PriorRunEvidence read(const UserDefaults& defaults);

    bool operator==(const PriorRunEvidence&) const = default;
};

} // namespace torvel
