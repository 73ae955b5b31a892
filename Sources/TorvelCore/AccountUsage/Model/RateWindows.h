#pragma once

#include "TorvelCore/AccountUsage/Model/RateWindow.h"

#include <optional>

namespace torvel {

// The two windows of one account; either is absent when the source had none.
struct RateWindows {
    std::optional<RateWindow> fiveHour;
    std::optional<RateWindow> sevenDay;

    bool operator==(const RateWindows&) const = default;
};

} // namespace torvel
