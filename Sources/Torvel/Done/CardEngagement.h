#pragma once

#include <functional>
#include <set>
#include <string>

namespace torvel {

// The engaged-card bookkeeping of the done work: which cards have an open card menu, and what
// follows when the set of engaged cards changes (a card the user is busy with keeps its place).
struct CardEngagement {
    std::function<std::set<std::string>()> openCardMenuIds;
    // Told the engaged set before and after a change.
    std::function<void(const std::set<std::string>& before, const std::set<std::string>& now)> engagementChanged;

    // Until card menus exist none is open, and a change of engagement moves no card.
    static CardEngagement standIn();
};

} // namespace torvel
