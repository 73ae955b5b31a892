#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// When the closed island shows the mascot picked for it: only at rest (no session active and no
// rung reminder standing), or always. Stored under "islandMascotMode".
enum class IslandMascotMode : std::uint8_t { atRest, always };

namespace IslandMascotModes {

// Any text but "always" reads as at rest.
IslandMascotMode fromRaw(std::optional<std::string_view> raw);
std::string_view rawValue(IslandMascotMode mode);

// Whose creature the island draws: the displayed session's key, or none for the island mascot. The
// active count is read first; the reminder only when nothing is active.
std::optional<std::string> islandCreatureKey(const std::optional<std::string>& displaying, IslandMascotMode mode,
                                             std::int64_t activeSessionCount, bool firedReminderStands);

} // namespace IslandMascotModes

} // namespace torvel
