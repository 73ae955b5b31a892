#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>
#include <string>

namespace torvel::ClaudeAgentListCaption {

// The card's line when only Claude Code's own list says the session waits for the user: the app
// holds no ask for it and no failure waits to be seen. None otherwise.
std::optional<std::string> line(const SessionSnapshot& session, const TextLookup& string);

} // namespace torvel::ClaudeAgentListCaption
