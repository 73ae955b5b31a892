/*
 * Converts the assignment mode to and from its stored text through one table, so both directions
 * agree.
 */
#include "TorvelCore/Creatures/CreatureAssignmentMode.h"

#include <array>
#include <utility>

namespace torvel::CreatureAssignmentModes {

namespace {

// A mode without a row here would be written as "perProject" and come back as that mode.
constexpr std::array<std::pair<CreatureAssignmentMode, std::string_view>, 4> raws{{
    {CreatureAssignmentMode::perSession, "perSession"},
    {CreatureAssignmentMode::perProject, "perProject"},
    {CreatureAssignmentMode::perAgent, "perAgent"},
    {CreatureAssignmentMode::single, "single"},
}};

} // namespace

// The match is exact and case-sensitive, and the caller picks the default.
std::optional<CreatureAssignmentMode> fromRaw(std::string_view raw) {
    for (const auto& [mode, text] : raws)
        if (text == raw) return mode;
    return std::nullopt;
}

std::string rawValue(CreatureAssignmentMode mode) {
    for (const auto& [each, text] : raws)
        if (each == mode) return std::string(text);
    return "perProject";
}

} // namespace torvel::CreatureAssignmentModes
