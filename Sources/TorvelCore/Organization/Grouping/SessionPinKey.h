#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The key that pins a session: its pane name trimmed of spaces and tabs, else the source, "|"
// and the folder.
std::string sessionPinKey(std::optional<std::string_view> paneName, std::optional<std::string_view> cwd,
                          std::string_view source);

// The key a card is pinned under: a Claude desktop chat or Cowork task by its own session id,
// every other card by `sessionPinKey` of its pane name, folder and source.
std::string cardPinKey(const std::string& sessionId, const SessionSnapshot& session,
                       std::optional<std::string_view> paneName);

} // namespace torvel
