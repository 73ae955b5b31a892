/*
 * Answers which cards carry a given agent list session ID without scanning the cards at each
 * question. A lookup first brings the index up to date, either by following just the keys the
 * cursor reports as moved or by rebuilding it. Two maps, from ID to keys and from key to ID, must
 * change together.
 */
#include "Torvel/Claude/AgentListIdentityIndex.h"

namespace torvel {

namespace {

const std::optional<std::string>& identitySessionID(const SessionSnapshot& card) {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::optional<std::string> none;
    return card.claudeAgentListIdentity ? card.claudeAgentListIdentity->sessionID : none;
}

} // namespace

AgentListIdentityIndex::BySessionID AgentListIdentityIndex::worked(const Sessions& cards) {
    BySessionID index;
    for (const auto& [key, card] : cards) {
        if (const std::optional<std::string>& sessionID = identitySessionID(card)) index[*sessionID].insert(key);
    }
    return index;
}

// Takes the key out of its old place before reading the card again, which covers a changed ID, a
// lost identity and a removed card alike.
void AgentListIdentityIndex::follow(const std::string& key, const Sessions& cards) {
    if (const auto indexed = indexedUnder.find(key); indexed != indexedUnder.end()) {
        const auto entry = bySessionID.find(indexed->second);
        // The entry is used unchecked because a key in indexedUnder is also in the set under its
        // ID.
        entry->second.erase(key);
        // Empty sets are dropped, so the index matches what a full rebuild would give.
        if (entry->second.empty()) bySessionID.erase(entry);
        indexedUnder.erase(indexed);
    }
    const auto card = cards.find(key);
    if (card == cards.end()) return;
    if (const std::optional<std::string>& sessionID = identitySessionID(card->second)) {
        bySessionID[*sessionID].insert(key);
        indexedUnder.emplace(key, *sessionID);
    }
}

const std::set<std::string>& AgentListIdentityIndex::carriers(const std::string& sessionID, const Sessions& cards,
                                                              const CardRevisions& revisions) {
    if (const std::optional<std::set<std::string>> moved = cursor.look(revisions)) {
        for (const std::string& key : *moved) follow(key, cards);
    } else {
        // Without a set of moved keys, both maps are made anew from the cards.
        bySessionID = worked(cards);
        indexedUnder.clear();
        for (const auto& [indexedID, keys] : bySessionID) {
            for (const std::string& key : keys) indexedUnder.emplace(key, indexedID);
        }
    }
    static const std::set<std::string> none;
    const auto found = bySessionID.find(sessionID);
    // The reference points into the index, so a later call may change or invalidate it.
    return found == bySessionID.end() ? none : found->second;
}

} // namespace torvel
