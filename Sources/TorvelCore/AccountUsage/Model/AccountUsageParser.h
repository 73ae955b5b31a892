#pragma once

#include "TorvelCore/AccountUsage/Model/AccountIdentity.h"
#include "TorvelCore/AccountUsage/Model/RateWindows.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

// Pure readers of the usage and identity data that agents and other tools leave on disk. Bad
// input never fails loudly: the answer is absent (or `corrupt` for identities).
namespace torvel::AccountUsageParser {

// What a ".claude.json" says of its account.
struct IdentityParse {
    enum class Kind {
        identity,    // a signed-in account
        loggedOut,   // readable, but "oauthAccount" is missing or null
        corrupt,     // not a JSON object, or an unusable "oauthAccount"
    };

    Kind kind = Kind::corrupt;
    std::optional<AccountIdentity> identity;   // present exactly for `Kind::identity`

    bool operator==(const IdentityParse&) const = default;
};

// One usable reading of the limits format.
struct LimitsReading {
    RateWindows windows;   // at least one present
    TimePoint fetchedAt{};

    bool operator==(const LimitsReading&) const = default;
};

// The utilisation Claude Code cached in a ".claude.json", with the account it belongs to.
struct CachedUsage {
    RateWindows windows;   // at least one present
    TimePoint fetchedAt{};
    std::string accountUuid;

    bool operator==(const CachedUsage&) const = default;
};

// The limits format: "fetchedAtMs" (milliseconds) and the windows "fiveHour" and "sevenDay",
// each with "usedPercentage", "resetsAt" (seconds) and "windowMinutes". None without a numeric
// "fetchedAtMs" or without one usable window.
std::optional<LimitsReading> parseLimitsCache(const Bytes& bytes);
std::optional<LimitsReading> parseLimitsObject(const JSON& object);

IdentityParse parseIdentity(const Bytes& bytes);
IdentityParse parseIdentityObject(const JSON& object);

// "cachedUsageUtilization" of a ".claude.json" top level: a non-empty "accountUuid", a finite
// "fetchedAtMs" below 1e15 in magnitude and "utilization" with "five_hour" (300 minutes) and
// "seven_day" (10080 minutes), each a percentage and an ISO 8601 "resets_at".
std::optional<CachedUsage> parseCachedUsageObject(const JSON& object);

// An internet date-time with a zone, with or without a fraction of any length (only its first
// three digits count).
std::optional<TimePoint> isoDate(std::string_view text);

// The plan label of a Claude account: by its rate-limit tier, else by its organisation type.
std::optional<std::string> tierLabel(const std::optional<std::string>& tier,
                                     const std::optional<std::string>& organizationType);
// The label of a Codex plan type; an unknown type is shown as it came.
std::optional<std::string> codexPlanLabel(const std::optional<std::string>& planType);

// The age of a reading in whole minutes below an hour, hours below 48 hours, else days (at most
// 999999); a reading from the future is 0 minutes old.
std::string ageString(TimePoint fetchedAt, TimePoint now, const PanelStrings& strings);

// The time left until a reset: "<1h" below an hour (also once passed), then whole hours ("5h"),
// from a day on whole days up to "999d".
std::string resetShorthand(TimePoint resetsAt, TimePoint now);

} // namespace torvel::AccountUsageParser
