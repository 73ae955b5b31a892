#pragma once

#include <optional>
#include <string_view>

namespace torvel {

// The small glyph over a card: an unseen failure, an open ask, or a sealed finish.
enum class PanelOverlayGlyph { failure, permission, question, seal };

namespace PanelOverlayGlyphs {
std::string_view rawValue(PanelOverlayGlyph glyph);
std::optional<PanelOverlayGlyph> fromRaw(std::string_view raw);
} // namespace PanelOverlayGlyphs

} // namespace torvel
