#pragma once

#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"

#include <optional>

namespace torvel {

// What the usage-bridge offer shows: on, or offered with its note, failure and progress.
struct UsageBridgeOfferState {
    bool enabled = false;
    // Some live Claude configuration folder has no status line of its own.
    bool addsStatusLine = false;
    std::optional<UsageBridgeConsent::Failure> failure = std::nullopt;
    bool busy = false;

    bool operator==(const UsageBridgeOfferState&) const = default;
};

} // namespace torvel
