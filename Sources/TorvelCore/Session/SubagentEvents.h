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

// Folds a subagent's hook event (one that carries an agent id) into its parent card's subagents,
// so that a subagent's stop is not the parent's finish and its tools are not the parent's. True
// when the event was fully handled here and must not reach the parent's own turn. The map form finds
// the parent under `sessionId`; without one the event still counts as handled.
bool handleSubagentEvent(SessionSnapshot& parent, const std::string& sessionId, const std::string& agentId,
                         const std::string& eventName, const HookEvent& event, std::int64_t maxHistory,
                         const StatusEngine& engine, std::vector<SideEffect>& effects);
bool handleSubagentEvent(std::map<std::string, SessionSnapshot>& sessions, const std::string& sessionId,
                         const std::string& agentId, const std::string& eventName, const HookEvent& event,
                         std::int64_t maxHistory, const StatusEngine& engine, std::vector<SideEffect>& effects);

// A new prompt reopens an ended Cursor subagent. `session` is the parent card, when there is one.
bool shouldReopenCursorSubagentOnPrompt(const HookEvent& event, const SessionSnapshot* session);

} // namespace torvel
