/*
 * Picks the single glyph shown above a creature and converts glyphs to and from text. The choice
 * starts from panelOverlayGlyph and adds the celebration, which yields to a failure, permission or
 * question but replaces a seal. Both text conversions scan one shared table, so they stay inverse
 * to each other.
 */
#include "TorvelCore/Creatures/MascotOverlay.h"

#include "TorvelCore/Organization/Presentation/CardClockLabels.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <array>
#include <utility>

namespace torvel::MascotOverlays {

namespace {

// Each enumerator needs a row here: one left out would be written as "none" and could not be read
// back.
constexpr std::array<std::pair<MascotOverlay, std::string_view>, 6> raws{{
    {MascotOverlay::none, "none"},
    {MascotOverlay::celebrate, "celebrate"},
    {MascotOverlay::error, "error"},
    {MascotOverlay::question, "question"},
    {MascotOverlay::permission, "permission"},
    {MascotOverlay::seal, "seal"},
}};

} // namespace

MascotOverlay of(const SessionSnapshot& session, bool sealed) {
    const bool celebrates = session.status == AgentActivity::finishedFlare && !session.flareSuppressed &&
                            session.flareEvidence != FlareEvidence::inferred;
    const auto glyph = panelOverlayGlyph(session, sealed);
    if (!glyph) return celebrates ? MascotOverlay::celebrate : MascotOverlay::none;
    switch (*glyph) {
    case PanelOverlayGlyph::failure: return MascotOverlay::error;
    case PanelOverlayGlyph::permission: return MascotOverlay::permission;
    case PanelOverlayGlyph::question: return MascotOverlay::question;
    // A sealed card whose turn has just finished celebrates first; the seal shows once celebrates
    // is false.
    case PanelOverlayGlyph::seal: return celebrates ? MascotOverlay::celebrate : MascotOverlay::seal;
    }
    return MascotOverlay::none;
}

std::string_view rawValue(MascotOverlay overlay) {
    for (const auto& [each, raw] : raws)
        if (each == overlay) return raw;
    return "none";
}

std::optional<MascotOverlay> fromRaw(std::string_view raw) {
    for (const auto& [each, text] : raws)
        if (text == raw) return each;
    return std::nullopt;
}

} // namespace torvel::MascotOverlays
