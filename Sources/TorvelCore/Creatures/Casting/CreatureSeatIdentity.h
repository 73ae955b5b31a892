#pragma once

#include "TorvelCore/Creatures/Casting/CreatureCast.h"

#include <optional>
#include <string>

// The name of the creature the closed island draws, so that a change of creature, not of session,
// cross-fades the mascot: the source, "|", and the seat unit the creature sits in.
namespace torvel::CreatureSeatIdentity {

// "idle" without a creature key; otherwise the unit of the deciding rule, else of the mode.
std::string identity(CreatureCast& cast, const std::optional<std::string>& creatureKey, const std::optional<std::string>& projectKey,
                     const std::optional<std::string>& paneKey, const std::string& source);

} // namespace torvel::CreatureSeatIdentity
