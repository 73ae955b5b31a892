#pragma once

#include "TorvelCore/Organization/Order/PanelConversationIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <string>

namespace torvel {

// The conversation a card shows: the agent's own session id where Claude Code and Codex give one,
// the desktop apps' chat, task or thread id, else the card's session id. Cards on another host are
// told apart by that host.
PanelConversationIdentity panelConversationIdentity(const std::string& sessionId, const SessionSnapshot& session);

} // namespace torvel
