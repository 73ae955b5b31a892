#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Support/Time.h"

#include <string>
#include <string_view>

namespace torvel {

namespace CodexThreadStatusMapping {

// The first part of every desktop-app question prompt id of the card.
std::string questionPromptPrefix(std::string_view sessionId);

// Moves the card by the desktop app's thread status ("active" with its flags, "idle",
// "systemError", "notLoaded"); the engine's side effects are not wanted here. No status, or
// another type, leaves the card as it is.
void applyCodexThreadStatus(SessionSnapshot& card, const std::string& sessionId, const AnyCodableLike* status,
                            const StatusEngine& engine, TimePoint now);

} // namespace CodexThreadStatusMapping

} // namespace torvel
