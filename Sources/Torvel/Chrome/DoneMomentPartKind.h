#pragma once

#include <array>

namespace torvel {

// The three lights of a card's done moment.
enum class DoneMomentPartKind {
    // the light that settles at the card's foot and stays faintly lit
    footLight,
    // the card's outline lighting up
    edge,
    // the wash that blooms inside the card
    glow,
};

inline constexpr std::array<DoneMomentPartKind, 3> allDoneMomentPartKinds{
    DoneMomentPartKind::footLight, DoneMomentPartKind::edge, DoneMomentPartKind::glow};

} // namespace torvel
