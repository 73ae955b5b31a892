#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// A card dropped by the user: from which group into which, and where among the drawn cards.
struct ConversationMove {
    std::string key;
    std::string source;
    std::string destination;
    // The group the grouping gives the card when it has no home.
    std::string automaticHome;
    // The index among the other drawn cards of the destination; none puts the card last.
    std::optional<long long> seat;
    std::vector<std::string> drawnKeys;
    std::set<std::string> retainedKeys;
    std::set<std::string> availableGroups;
    bool eligible = false;

    bool operator==(const ConversationMove&) const = default;
};

} // namespace torvel
