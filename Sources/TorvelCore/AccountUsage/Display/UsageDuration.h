#pragma once

#include "TorvelCore/Panel/PanelStrings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// A span until a reset, worded for the panel.
struct UsageDuration {
    enum class Kind { minutes, lessThanMinute, moreThan999Days };
    Kind kind = Kind::minutes;
    std::int64_t minutes = 0;  // for `Kind::minutes`, at least 1 when made by `derive`

    bool operator==(const UsageDuration&) const = default;

    // None unless the span is finite and positive; whole minutes rounded up.
    static std::optional<UsageDuration> derive(double seconds);
    // The long wording: every non-zero part of days, hours and minutes, as "… remaining".
    std::string phrase(const PanelStrings& strings) const;
    // The short wording: from a day on, days and hours only, a started hour counted whole; none
    // beyond 999 days.
    std::optional<std::string> conciseRemaining(const PanelStrings& strings) const;
};

} // namespace torvel
