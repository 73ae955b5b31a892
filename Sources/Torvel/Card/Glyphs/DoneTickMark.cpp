/*
 * Maps each phase to a fixed set of inks. Only justDone has a wash, its own ink at 0.16 alpha, and
 * a check 2.0 wide instead of 1.6; only pointer draws the check below full opacity.
 */
#include "Torvel/Card/Glyphs/DoneTickMark.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::DoneTickMark {

Inks inks(DoneTickPhase phase) {
    switch (phase) {
    case DoneTickPhase::rest: return {TorvelTheme::textTertiary, TorvelTheme::restStroke, 1.0, 1.6, std::nullopt};
    case DoneTickPhase::cardHover: return {TorvelTheme::textSecondary, TorvelTheme::textTertiary, 1.0, 1.6, std::nullopt};
    case DoneTickPhase::pointer: return {TorvelTheme::textPrimary, TorvelTheme::textPrimary, 0.85, 1.6, std::nullopt};
    case DoneTickPhase::justDone:
        return {TorvelTheme::justDone, TorvelTheme::justDone, 1.0, 2.0, TorvelTheme::justDone.withAlpha(0.16)};
    case DoneTickPhase::done: return {TorvelTheme::done, TorvelTheme::done, 1.0, 1.6, std::nullopt};
    }
    return {};
}

} // namespace torvel::DoneTickMark
