#pragma once

#include "TorvelCore/Support/Time.h"

#include <functional>
#include <set>
#include <string>

namespace torvel {

// What the store tells the creature registry about its cards: which sessions live, on every refresh
// of its derived state, and once, after a restore that read the saved cards whole, which sessions
// and panes came back. Tests swap the calls for recorders.
struct CreatureSeats {
    std::function<void(const std::set<std::string>& liveSessionKeys)> prune;
    std::function<void(const std::set<std::string>& liveSessionKeys, const std::set<std::string>& livePaneKeys, TimePoint now)>
        pruneRules;

    // The app's one registry.
    static CreatureSeats shared();
};

} // namespace torvel
