#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <string_view>

namespace torvel {

// Asks of a Codex run in a local terminal are answered in that terminal too, so the app must
// never release them on its own: ordinary drains and card removals leave them held.
namespace CodexTerminalRule {

inline constexpr std::string_view terminalAskKey = "_codex_terminal_ask";

// The payload carries the terminal-ask mark, or is a local Codex terminal hook.
bool isProtectedAsk(const HookEvent& event);

// The ask of a local Codex terminal hook, re-parsed with the terminal-ask mark added when it
// lacks it; any other event unchanged.
HookEvent stampedAsk(const HookEvent& event);

} // namespace CodexTerminalRule

} // namespace torvel
