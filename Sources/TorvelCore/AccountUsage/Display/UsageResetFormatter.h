#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// Writes reset moments in one time context: briefly for the panel, in full for tooltips.
class UsageResetFormatter {
public:
    struct Labels {
        // The time alone for a reset later today ("today, 14:00"), the date without the year
        // within this year, with the year otherwise.
        std::string visible;
        // Weekday, date, year, time and the zone's long name (its id when it has none).
        std::string full;

        bool operator==(const Labels&) const = default;
    };

    explicit UsageResetFormatter(UsageTimeContext context) : context(std::move(context)) {}

    // None for a moment outside the years 1 to 9999, or when the locale writes it as nothing.
    std::optional<Labels> labels(TimePoint reset, TimePoint now, const PanelStrings& strings) const;

private:
    UsageTimeContext context;
};

} // namespace torvel
