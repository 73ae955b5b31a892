#pragma once

#include "Torvel/Store/StoreTopic.h"

namespace torvel {

// The store's ask intake (Store/Asks/AppState+AskIntake.cpp): the hook server's asks and peer
// disconnects, and its lookups of cards. The intake's operations override `HookIntake` and stay
// on the store; this holds what they share.
class AppStateAskIntake : public StoreTopic<AppStateAskIntake> {
public:
    // Cards this recent count for the lookup by source and parent process.
    static constexpr double processLookupRecency = 300;
};

} // namespace torvel
