#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <optional>
#include <string>

// Copilot CLI's turn end ("agentStop") names its session's log instead of carrying the reply, and
// Copilot writes the log a moment after the hook has started.
namespace torvel::CopilotTurnEnd {

// The log a Copilot turn end takes its reply from: a local turn end without a reply that names its
// session's own log. None for any other event (a remote host's log lies on that host).
std::optional<std::string> replyLog(const HookEvent& event);

// Whether the log holds the turn's lines yet: Copilot logs each hook's start, with the hook's own
// timestamp, after the lines of the turn. A turn end without a timestamp counts as logged.
bool isLogged(const std::string& log, const HookEvent& event);

// The turn end as it would carry the reply: "last_assistant_message" read from its log. None when
// there is nothing to add: no such turn end, or a turn without a reply.
std::optional<HookEvent> withReply(const HookEvent& event);

} // namespace torvel::CopilotTurnEnd
