#pragma once

#include <cstdint>

namespace torvel {

// Which palette colour a run of a pose takes; `alertInk` paints the palette's alert colour.
enum class CreatureTone : std::uint8_t { body, shade, accent, alertInk };

} // namespace torvel
