#pragma once

#include <optional>
#include <string>
#include <string_view>

// How creatures are shared between sessions, stored under "creatureAssignmentMode" by its raw value.
namespace torvel {

enum class CreatureAssignmentMode { perSession, perProject, perAgent, single };

namespace CreatureAssignmentModes {

// None for any text that is not one of the four raw values.
std::optional<CreatureAssignmentMode> fromRaw(std::string_view raw);
std::string rawValue(CreatureAssignmentMode mode);

} // namespace CreatureAssignmentModes

} // namespace torvel
