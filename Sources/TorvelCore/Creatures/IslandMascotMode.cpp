/*
 * Reads and writes the mascot mode and decides whether the island draws a session's creature or
 * its own mascot.
 */
#include "TorvelCore/Creatures/IslandMascotMode.h"

namespace torvel::IslandMascotModes {

IslandMascotMode fromRaw(std::optional<std::string_view> raw) {
    // An empty optional never equals the text, so a missing setting reads as at rest.
    return raw == "always" ? IslandMascotMode::always : IslandMascotMode::atRest;
}

std::string_view rawValue(IslandMascotMode mode) { return mode == IslandMascotMode::always ? "always" : "atRest"; }

std::optional<std::string> islandCreatureKey(const std::optional<std::string>& displaying, IslandMascotMode mode,
                                             std::int64_t activeSessionCount, bool firedReminderStands) {
    if (mode == IslandMascotMode::always) return std::nullopt;
    // `displaying` may itself be none, which again means the island mascot.
    if (activeSessionCount >= 1) return displaying;
    if (firedReminderStands) return displaying;
    return std::nullopt;
}

} // namespace torvel::IslandMascotModes
