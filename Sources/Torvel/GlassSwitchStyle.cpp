/*
 * Supplies the theme's secondary text colour as the unlit hue, and the micro curve unless motion
 * is reduced.
 */
#include "GlassSwitchStyle.h"

#include "NotchAnimation.h"
#include "Theme/TorvelTheme.h"

namespace torvel {

ThemeColor GlassSwitchStyle::unlitHue() { return TorvelTheme::textSecondary; }

std::optional<NotchCurve> GlassSwitchStyle::animation(bool reduceMotion) {
    if (reduceMotion) return std::nullopt;
    return NotchAnimation::micro;
}

} // namespace torvel
