#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/SideEffect.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace torvel {

// Folds one agent hook event into the cards and returns the side effects the app must carry out,
// in order. The engine decides the session's status; this records everything else the event says
// (metadata, subagents, tool, history, prompt, reply, turn flags) and adds the hook's own effects.
// The event writes only its own card: the card form is given it, the map form finds or mints it.
std::vector<SideEffect> reduceEvent(SessionSnapshot& card, const HookEvent& event, std::int64_t maxHistory,
                                    const StatusEngine& engine);
std::vector<SideEffect> reduceEvent(std::map<std::string, SessionSnapshot>& sessions, const HookEvent& event,
                                    std::int64_t maxHistory, const StatusEngine& engine);

} // namespace torvel
