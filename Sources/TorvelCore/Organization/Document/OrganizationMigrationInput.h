#pragma once

#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// What the one-time migration translates: the legacy arrangement (session-based card keys, old
// group labels) and what the app knows of the cards present now.
struct OrganizationMigrationInput {
    std::vector<std::string> oldGroupOrder;
    std::vector<std::string> oldDerivedGroupOrder;
    std::vector<std::string> oldPinnedGroups;
    std::set<std::string> oldFoldedGroups;
    std::map<std::string, std::vector<std::string>> oldCards;
    std::map<std::string, std::string> oldHomes;
    std::map<std::string, std::string> newGroupByConversation;
    std::map<std::string, std::string> conversationByOldCard;
    std::map<std::string, std::set<std::string>> currentConversationsByOldHomeKey;
    std::map<std::string, std::string> oldGroupByConversation;
    std::set<std::string> retainedConversations;

    // Eleven members named as the fields; sets as ascending arrays.
    JSON toJSON() const;
    // Nothing unless all eleven members are present with their types.
    static std::optional<OrganizationMigrationInput> fromJSON(const JSON& json);

    bool operator==(const OrganizationMigrationInput&) const = default;
};

} // namespace torvel
