#pragma once

#include "TorvelCore/Codex/CodexPaneSeat.h"

#include <set>
#include <string>
#include <vector>

namespace torvel {

// What a jump to a Codex thread hosted by herdr's daemon needs of the other cards: the other
// daemon-hosted Codex cards that may hold a pane, and the panes other cards already hold.
struct DaemonCodexJumpContext {
    std::vector<CodexPaneSeat::Card> cards;
    std::set<std::string> unavailable;
};

} // namespace torvel
