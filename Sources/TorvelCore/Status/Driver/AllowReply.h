#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <string>

// Which allow an ask gets. The card's Allow, the hot key and the auto-approve list all answer
// through here, so an ask is allowed the same way whoever allows it.
namespace torvel::AllowReply {

// The agent takes a hook's allow of this ask only as the user's own answer would be given: with
// the tool input in it. Claude Code's plan approval is such an ask; a plain allow leaves its own
// dialog up. No rule for it lasts either: Claude Code keeps a session rule for the tool, yet asks
// about the next plan all the same.
bool standsInForUser(const HookEvent& event);

// The body that allows the ask once: for such an ask, allow with the tool input exactly as the
// agent sent it; for any other, the plain allow.
std::string once(const HookEvent& event);

} // namespace torvel::AllowReply
