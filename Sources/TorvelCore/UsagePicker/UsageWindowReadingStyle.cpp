/*
 * Works out font, size, colour and opacity for each line of a window reading. The palette decides
 * most of it, while staleness, heat and contrast touch only the opacity.
 */
#include "TorvelCore/UsagePicker/UsageWindowReadingStyle.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::UsageWindowReadingStyle {

namespace {

// The reset line shares the figure's colour; only the caption has its own. The return after the
// switch covers a value outside the named palettes.
ThemeColor colour(Line line, UsageRingPalette palette) {
    switch (palette) {
    case UsageRingPalette::panel:
        return line == Line::caption ? TorvelTheme::textSecondary : TorvelTheme::textPrimary;
    case UsageRingPalette::settingsDark:
        return line == Line::caption ? TorvelTheme::usageSettingsCaptionDark : TorvelTheme::usageSettingsNumberDark;
    case UsageRingPalette::settingsLight:
        return line == Line::caption ? TorvelTheme::usageSettingsCaptionLight : TorvelTheme::usageSettingsNumberLight;
    }
    return TorvelTheme::textPrimary;
}

// In the panel at normal contrast, caption and reset go from 1 to 0.8 when stale. The figure
// starts at 0.9 and drops to 0.8 only when stale and not hot.
double opacity(Line line, UsageRingPalette palette, bool increasedContrast, bool stale, bool isHot) {
    if (palette != UsageRingPalette::panel || increasedContrast) return 1;
    if (line != Line::figure) return stale ? 0.8 : 1;
    // A stale window that ran hot keeps its figure as strong as a fresh one.
    return !stale || isHot ? 0.9 : 0.8;
}

} // namespace

LineStyle style(Line line, UsageRingPalette palette, bool increasedContrast, bool stale, bool isHot) {
    return LineStyle{palette == UsageRingPalette::panel, line == Line::figure ? 10.0 : 11.0, line == Line::figure,
                     colour(line, palette), opacity(line, palette, increasedContrast, stale, isHot)};
}

// Returns a reference into `window`, so the window must outlive its use.
const std::string& caption(const UsageWindowDisplay& window, UsageRingPalette palette) {
    return palette == UsageRingPalette::panel ? window.panelLabel : window.settingsLabel;
}

} // namespace torvel::UsageWindowReadingStyle
