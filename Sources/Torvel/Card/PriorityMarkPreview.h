#pragma once

#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <optional>

namespace torvel {

// Where a host seats the priority mark beside the card's state word.
struct PriorityMarkSeat {
    enum class Kind { afterWord, beforeWord, meta };
    Kind kind = Kind::beforeWord;
    double gap = 0;  // points; meaningful for the two word seats only

    static PriorityMarkSeat afterWord(double gap) { return {Kind::afterWord, gap}; }
    static PriorityMarkSeat beforeWord(double gap) { return {Kind::beforeWord, gap}; }
    static PriorityMarkSeat meta() { return {Kind::meta, 0}; }

    bool operator==(const PriorityMarkSeat& other) const {
        return kind == other.kind && (kind == Kind::meta || gap == other.gap);
    }
};

enum class PriorityMarkGlyph { bang, star };

// One frame of a mark's motion; `t` runs 0 to 1.
struct PriorityMarkMotion {
    enum class Kind { settle, breath };
    Kind kind = Kind::settle;
    double t = 0;

    bool operator==(const PriorityMarkMotion&) const = default;
};

// How one priority mark looks and where it sits.
struct PriorityMarkPreview {
    PriorityMarkSeat seat;
    PriorityMarkGlyph glyph = PriorityMarkGlyph::bang;
    ThemeColor ink = TorvelTheme::parked;
    std::optional<PriorityMarkMotion> motion;

    bool operator==(const PriorityMarkPreview&) const = default;

    // Settle eases in from nothing at 1.35 times the size; breath pulses between 0.55 and 1.
    double opacity() const;
    double scale() const;
};

namespace PriorityMarkStyle {

inline const PriorityMarkPreview shipped{PriorityMarkSeat::beforeWord(4), PriorityMarkGlyph::bang, TorvelTheme::parked,
                                         std::nullopt};
inline const PriorityMarkPreview shippedMeta{PriorityMarkSeat::meta(), PriorityMarkGlyph::bang, TorvelTheme::parked,
                                             std::nullopt};
// The settle curve's control points and its length in seconds.
inline constexpr double settleX1 = 0.215, settleY1 = 0.61, settleX2 = 0.355, settleY2 = 1.0;
inline constexpr double settleDuration = 0.42;
// The identity line pads the mark by the seat's gap less its own 7-point spacing.
inline double seatPadding(const PriorityMarkSeat& seat) { return seat.kind == PriorityMarkSeat::Kind::meta ? 0 : seat.gap - 7; }

} // namespace PriorityMarkStyle

} // namespace torvel
