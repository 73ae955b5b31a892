#pragma once

#include "TorvelCore/Intents/IntentSessionState.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <string>

namespace torvel {

// One card of the intent feed: the session with its feed state and its conversation's key. The
// session is the store's own, read within the one main-thread call that made the card.
struct IntentFeedCard {
    std::string id;
    const SessionSnapshot* session = nullptr;
    IntentSessionState state = IntentSessionState::pending;
    std::string storageKey;
};

} // namespace torvel
