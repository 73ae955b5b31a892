#pragma once

#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

// The cards by the session id of the agent-list identity they carry, kept up to date from the
// cards that moved, so a hook event finds the cards that carry its session without a walk.
class AgentListIdentityIndex {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;
    using BySessionID = std::map<std::string, std::set<std::string>>;

    // The keys of the cards whose identity names `sessionID`, as `cards` stand now.
    const std::set<std::string>& carriers(const std::string& sessionID, const Sessions& cards,
                                          const CardRevisions& revisions);
    // The index worked out afresh over every card.
    static BySessionID worked(const Sessions& cards);

private:
    void follow(const std::string& key, const Sessions& cards);

    BySessionID bySessionID;
    // Each indexed card's identity session id, to take it out when the card moves.
    std::map<std::string, std::string> indexedUnder;
    MovedCardsCursor cursor{MovedCardsCursor::NewCards::named};
};

} // namespace torvel
