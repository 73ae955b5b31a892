#pragma once

#include "Torvel/Panel/Motion/NotchCurve.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <QSizeF>

#include <optional>

namespace torvel {

// An on/off switch in the panel's key-cap idiom: a key face that lights in the working colour when on,
// with a light knob that slides to the trailing end. The whole seat takes clicks; the switch itself
// keeps its size whatever the seat, overflowing a smaller one.
struct GlassSwitchStyle {
    enum class Face {
        // the working-tinted face
        lit,
        // the tab bar's plain key face
        unlit,
    };

    QSizeF seat;

    static constexpr double width = 36;
    static constexpr double height = 16;
    static constexpr double knobWidth = 21;
    static constexpr double knobHeight = 13;
    static constexpr double knobPadding = 1.5;
    static constexpr double faceRadius = 8;
    static constexpr double litStrength = 0.62;

    static Face face(bool isOn) { return isOn ? Face::lit : Face::unlit; }
    static bool knobAtTrailingEdge(bool isOn) { return isOn; }
    // The hue of the unlit face.
    static ThemeColor unlitHue();
    // The knob slides with the small-change curve; under reduced motion the switch jumps.
    static std::optional<NotchCurve> animation(bool reduceMotion);
};

} // namespace torvel
