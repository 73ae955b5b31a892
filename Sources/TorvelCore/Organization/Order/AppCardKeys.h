#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>

// The keys that name the cards of the desktop apps.
namespace torvel::AppCardKeys {

// The Codex desktop-app thread a card shows: the rest of a "codexapp:" card id; for a Codex card
// in native app mode or in a Codex-managed worktree its provider session id, else its card id.
std::optional<std::string> codexAppThreadId(const std::string& sessionId, const SessionSnapshot& session);

// The card id of a Claude desktop chat or Cowork task; "codexapp:" and the thread id of a Codex
// desktop-app thread; none for any other card.
std::optional<std::string> appCardKey(const std::string& sessionId, const SessionSnapshot& session);

} // namespace torvel::AppCardKeys
