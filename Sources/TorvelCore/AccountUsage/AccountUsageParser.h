#pragma once

#include "TorvelCore/AccountUsage/AccountIdentity.h"
#include "TorvelCore/AccountUsage/RateWindows.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>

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

// The limits format: "fetchedAtMs" (milliseconds) and the windows "fiveHour" and "sevenDay",
// each with "usedPercentage", "resetsAt" (seconds) and "windowMinutes". None without a numeric
// "fetchedAtMs" or without one usable window.
std::optional<LimitsReading> parseLimitsObject(const JSON& object);

IdentityParse parseIdentity(const Bytes& bytes);
IdentityParse parseIdentityObject(const JSON& object);

} // namespace torvel::AccountUsageParser
