/*
 * Supplies the switch's theme hue for the unlit face and the knob's slide curve, which is absent
 * under reduced motion.
 */
#include "Torvel/Chrome/GlassSwitchStyle.h"

#include "Torvel/Panel/Motion/NotchAnimation.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

ThemeColor GlassSwitchStyle::unlitHue() { return TorvelTheme::textSecondary; }

std::optional<NotchCurve> GlassSwitchStyle::animation(bool reduceMotion) {
    if (reduceMotion) return std::nullopt;
    return NotchAnimation::micro;
}

} // namespace torvel
