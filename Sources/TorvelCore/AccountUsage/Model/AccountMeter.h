#pragma once

#include "TorvelCore/AccountUsage/Model/ClaudeUsageTotals.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"
#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One account's meter, the unit every usage view and selection works with. Token totals and the
// activity series join it with the local token counting.
struct AccountMeter {
    // Unique within one list of meters; keys that begin with "/" are folder paths.
    std::string accountKey;
    std::optional<std::string> email;
    std::optional<std::string> tierLabel;
    std::optional<RateWindows> windows;
    std::optional<TimePoint> fetchedAt;
    ClaudeUsageTotals fiveHourTokens;
    ClaudeUsageTotals todayTokens;
    // Output tokens per recent hour, oldest first.
    std::vector<std::int64_t> hourlySparkline;
    std::vector<std::string> sourceDirs;
    bool isSignedOut = false;
    MeterProvider provider = MeterProvider::claude;
    bool fiveHourIdle = false;
    std::vector<std::string> environmentDirs;
    bool signedInNowhere = false;
    bool usageChecksOff = false;

    bool operator==(const AccountMeter&) const = default;

    // A fetch time says a reading exists, with or without windows.
    bool hasReading() const { return fetchedAt.has_value(); }
    // Either period counted a message.
    bool hasTokens() const { return fiveHourTokens.messageCount != 0 || todayTokens.messageCount != 0; }
    // Fetched at most 30 minutes before `now`; a fetch time after `now` counts as recent.
    bool isRecent(TimePoint now) const;
};

namespace AccountUsageConstants {
inline constexpr double staleAfter = 600;
inline constexpr double firstPickRecency = 1800;
} // namespace AccountUsageConstants

} // namespace torvel
