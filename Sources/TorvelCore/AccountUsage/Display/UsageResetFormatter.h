#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Writes reset moments in one time context: briefly for the panel, in full for tooltips. Its five
// date formatters come from a process-wide cache on first use and stay with the instance, so many
// windows worded in one context make no new formatter. One instance serves one thread at a time.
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

    explicit UsageResetFormatter(UsageTimeContext context);
    ~UsageResetFormatter();
    UsageResetFormatter(const UsageResetFormatter&) = delete;
    UsageResetFormatter& operator=(const UsageResetFormatter&) = delete;

    const UsageTimeContext& context() const { return context_; }

    // None for a moment outside the years 1 to 9999, or when the locale writes it as nothing.
    std::optional<Labels> labels(TimePoint reset, TimePoint now, const PanelStrings& strings);

    // The shared cache: how many formatters it holds now, and how many it has made since the
    // process started.
    struct CacheStatistics {
        std::size_t entries = 0;
        std::uint64_t made = 0;
    };
    static CacheStatistics cacheStatistics();

private:
    struct State;

    UsageTimeContext context_;
    std::unique_ptr<State> state;
};

} // namespace torvel
