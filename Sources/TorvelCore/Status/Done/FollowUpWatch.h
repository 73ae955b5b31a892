#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The automatic nudge for a card left waiting: one approval sound per waiting episode, once the
// card has waited the configured minutes. The watch remembers the situation each card was last
// seen in and says which cards' timers start again and which stop; the timers are the app's.
class FollowUpWatch {
public:
    enum class Kind { needsYou, completed };

    // Cards that entered their bucket longer ago than this no longer count as just completed.
    static constexpr double completedWindowSeconds = 43'200;

    // The situation a card is watched for, if any. `sealed`: the panel presents it as done.
    static std::optional<Kind> kind(const SessionSnapshot& session, bool sealed, TimePoint now, bool wantsCompleted);

    struct Changes {
        std::vector<std::string> cancel;  // stop these cards' timers
        std::vector<std::string> arm;     // start these cards' timers with the full delay

        bool operator==(const Changes&) const = default;
    };

    // One observation of every card in the store with its situation. The first observation only
    // learns: cards already waiting then get no nudge until their situation changes.
    Changes observe(const std::map<std::string, std::optional<Kind>>& kinds);
    // The feature is off: everything is forgotten, and the learning pass is not repeated.
    void switchOff();

private:
    std::map<std::string, std::optional<Kind>> observed;
    bool seeded = false;
};

} // namespace torvel
