/*
 * Maps a window's display and a palette to the colours and strengths of its ring. `arc` settles
 * the tint, and `track` and `glow` build on it, so a window without a hue gets a clear glowing
 * track and a clear glow as well.
 */
#include "TorvelCore/UsagePanel/UsageRingPalette.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::UsageRingPalettes {

ThemeColor arc(UsageRingPalette palette, const UsageWindowDisplay& value) {
    if (!value.hue) return clear;
    if (palette != UsageRingPalette::settingsLight) return *value.hue;
    // Hues are matched by equality with the theme's colours; one that equals neither of these two
    // takes the calm variant.
    if (*value.hue == TorvelTheme::alert) return TorvelTheme::usageSettingsHotLight;
    if (*value.hue == TorvelTheme::needsYou) return TorvelTheme::usageSettingsWarningLight;
    return TorvelTheme::usageSettingsCalmLight;
}

ThemeColor track(UsageRingPalette palette, const UsageWindowDisplay& value) {
    if (value.hotTrack) {
        const ThemeColor tint = arc(palette, value);
        // Scales the tint's own alpha, so a clear tint stays clear; a missing fill counts like a
        // fill of 0 and takes 0.8.
        return tint.withAlpha(tint.alpha * (value.fill && *value.fill > 0 ? 0.3 : 0.8));
    }
    switch (palette) {
    case UsageRingPalette::panel: return TorvelTheme::cardEdge;
    case UsageRingPalette::settingsDark: return TorvelTheme::usageSettingsTrackDark;
    case UsageRingPalette::settingsLight: return TorvelTheme::usageSettingsTrackLight;
    }
    return TorvelTheme::cardEdge;
}

ThemeColor number(UsageRingPalette palette) {
    switch (palette) {
    case UsageRingPalette::panel: return TorvelTheme::textPrimary;
    case UsageRingPalette::settingsDark: return TorvelTheme::usageSettingsNumberDark;
    case UsageRingPalette::settingsLight: return TorvelTheme::usageSettingsNumberLight;
    }
    return TorvelTheme::textPrimary;
}

double arcOpacity(UsageRingPalette palette, bool stale) {
    if (palette != UsageRingPalette::panel) return 1;
    return stale ? 0.8 : 0.9;
}

double numberOpacity(UsageRingPalette palette, const UsageWindowDisplay& value, bool stale) {
    if (palette != UsageRingPalette::panel) return 1;
    return value.isHot || !stale ? 0.9 : 0.8;
}

ThemeColor glow(UsageRingPalette palette, const UsageWindowDisplay& value, bool stale) {
    if (!value.isHot || !value.fill || *value.fill <= 0) return clear;
    const ThemeColor tint = arc(palette, value);
    // Dims along with the arc: on the island a tint of alpha 1 glows at 0.9 * 0.6 = 0.54, or at
    // 0.48 when stale.
    return tint.withAlpha(tint.alpha * arcOpacity(palette, stale) * 0.6);
}

TextFace numberFace(UsageRingPalette) { return {11, "semibold", true}; }

} // namespace torvel::UsageRingPalettes
