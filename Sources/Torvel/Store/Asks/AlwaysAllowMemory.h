#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

class AlwaysAllowMemoryHost;

// The "Always" answers the app keeps for agents that keep none themselves: for each card, the
// tools the user allowed for the rest of its session. In memory only, and never shown: a card
// whose session starts afresh, or that goes, takes its tools with it.
class AlwaysAllowMemory {
public:
    explicit AlwaysAllowMemory(AlwaysAllowMemoryHost& host) : host(host) {}

    // "Always" on the ask: its tool goes on unasked for the rest of the card's session.
    void remember(const HookEvent& ask);
    // An earlier "Always" of the card's session covers this call.
    bool covers(const HookEvent& call) const;
    // The card's session is over, or starts afresh.
    void forget(const std::string& cardId);

private:
    AlwaysAllowMemoryHost& host;
    std::map<std::string, std::set<std::string>> toolsByCard;
};

} // namespace torvel
