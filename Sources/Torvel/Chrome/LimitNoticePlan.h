#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"
#include "Torvel/L10n/TextLookup.h"

#include <compare>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The notice above the session list when shown sessions stopped at their usage limit: how many, and
// the limit sentence when they all share one.
struct LimitNoticePlan {
    // One stall of one session. A new stall of the same session has a new time and so a new key.
    struct StallKey {
        std::string sessionId;
        TimePoint occurredAt{};

        auto operator<=>(const StallKey&) const = default;
        bool operator==(const StallKey&) const = default;
    };

    // At least 1.
    int count = 1;
    std::optional<std::string> sentence;
    std::set<StallKey> stalls;

    // Counts the drawn sessions that stand at a limit and do not need the user, have no pinned failure
    // and no rung reminder. None when there are none, or when the user dismissed every one of their
    // stalls: a single new stall brings the notice back with every current stall.
    static std::optional<LimitNoticePlan> derive(const std::map<std::string, SessionSnapshot>& sessions,
                                                 const std::set<std::string>& visible,
                                                 const std::set<StallKey>& dismissed);

    // "At its usage limit" for one, "3 sessions at their usage limit" for more.
    std::string title(const TextLookup& string) const;
    // The title, then ". " and the shared sentence when there is one.
    std::string spokenStatement(const TextLookup& string) const;

    bool operator==(const LimitNoticePlan&) const = default;
};

} // namespace torvel
