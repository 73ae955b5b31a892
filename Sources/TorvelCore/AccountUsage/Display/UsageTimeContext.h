#pragma once

#include "TorvelCore/Panel/PanelStrings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The locale, time zone and clock style that times of day are written in. The locale is the
// panel wording's; whether the hours run to 24 follows the user's own system locale.
struct UsageTimeContext {
    std::string locale = "en_US_POSIX";
    std::string timeZone;  // an IANA id; empty means the process's own zone
    bool uses24HourClock = true;

    bool operator==(const UsageTimeContext&) const = default;

    using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

    // The system's locale for times is the first set of LC_ALL, LC_TIME and LANG.
    static UsageTimeContext live(const PanelStrings& strings, const EnvironmentLookup& variable);
    static UsageTimeContext live(const PanelStrings& strings);
    // The same for wording whose dates are written in `wordingLocale` ("de_DE").
    static UsageTimeContext live(const std::string& wordingLocale, const EnvironmentLookup& variable);

    // Whether the locale's own hour pattern (its "j" skeleton) counts 24 hours; a locale without
    // a pattern counts as 24-hour. `posixLocale` is as the environment names it ("de_DE.UTF-8").
    static bool localeUses24HourClock(std::string_view posixLocale);
};

} // namespace torvel
