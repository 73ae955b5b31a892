#pragma once

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include <optional>

namespace torvel {

// The first-run window's usage-bridge row.
struct OnboardingUsageBridge {
    bool enabled = false;
    // Some Claude configuration folder has no status line of its own, so turning on adds one.
    bool addsEmptyStatusLine = false;
    std::optional<UsageBridgeConsent::Failure> failure = std::nullopt;

    bool operator==(const OnboardingUsageBridge&) const = default;
};

} // namespace torvel
