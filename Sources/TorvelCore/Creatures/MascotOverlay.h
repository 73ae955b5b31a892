#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvel {

struct SessionSnapshot;

// The one glyph above a session's creature.
enum class MascotOverlay : std::uint8_t { none, celebrate, error, question, permission, seal };

namespace MascotOverlays {

// An unseen failure, then an open permission, then a question, then the celebration of a turn
// that really ended, then the seal of a sealed card.
MascotOverlay of(const SessionSnapshot& session, bool sealed);
std::string_view rawValue(MascotOverlay overlay);
std::optional<MascotOverlay> fromRaw(std::string_view raw);

} // namespace MascotOverlays

} // namespace torvel
