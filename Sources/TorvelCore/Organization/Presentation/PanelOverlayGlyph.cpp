/*
 * Maps overlay glyphs to their display text and back through one shared table, so both directions
 * stay in step.
 */
#include "TorvelCore/Organization/Presentation/PanelOverlayGlyph.h"

#include <array>

namespace torvel::PanelOverlayGlyphs {

namespace {
// A new glyph needs a row here, with text no other row uses; without one `rawValue` returns an
// empty text.
constexpr std::array<std::pair<PanelOverlayGlyph, std::string_view>, 4> raws{{
    {PanelOverlayGlyph::failure, "\u00D7"},
    {PanelOverlayGlyph::permission, "!"},
    {PanelOverlayGlyph::question, "?"},
    {PanelOverlayGlyph::seal, "\u2713"},
}};
} // namespace

std::string_view rawValue(PanelOverlayGlyph glyph) {
    for (const auto& [candidate, raw] : raws) {
        if (candidate == glyph) return raw;
    }
    return "";
}

std::optional<PanelOverlayGlyph> fromRaw(std::string_view raw) {
    for (const auto& [glyph, candidate] : raws) {
        if (candidate == raw) return glyph;
    }
    return std::nullopt;
}

} // namespace torvel::PanelOverlayGlyphs
