#pragma once

#include "Torvel/Chrome/KeyLamp.h"
#include "Torvel/Panel/Motion/NotchCurve.h"
#include "TorvelCore/Theme/ThemeColor.h"

namespace torvel {

// The panel's action key: a small machined key sunk into a dark well, with an optional lamp. It grows
// with its caption, which never wraps.
struct MachinedKeyStyle {
    KeyLamp lamp = KeyLamp::none();
    // A primary key writes its caption in the ask ink, hovered or not.
    bool primary = false;

    static constexpr double height = 22;
    static constexpr double horizontalPadding = 10;
    static constexpr double spacing = 6;
    static constexpr double cornerRadius = 6;
    static constexpr double borderWidth = 1;

    ThemeColor verbInk(bool hovering) const;
    static ThemeColor border(bool hovering);
    // The whole key, lamp included, dims while held down, and comes back at once on release.
    static double opacity(bool pressed) { return pressed ? 0.7 : 1.0; }
    // The border and the ink fade between their states with the panel's small-change curve.
    static const NotchCurve& hoverAnimation();
};

} // namespace torvel
