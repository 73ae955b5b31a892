/*
 * Sizes the closed picker's face for the compact and the regular layout and picks its overlay
 * colour.
 */
#include "TorvelCore/UsagePicker/UsagePickerFace.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::UsagePickerFace {

Metrics metrics(bool compact) {
    const double side = compact ? 12 : 14;
    // The stroke scales with the dial: 1.35 * 12 / 20 = 0.81 when compact.
    return Metrics{side, compact ? 15.0 : 22.0, compact ? 4.0 : 6.0, 1.35 * side / 20};
}

std::optional<ThemeColor> fill(bool pressed, bool hovered) {
    if (pressed) return TorvelTheme::surfaceHover;
    if (hovered) return TorvelTheme::surface;
    return std::nullopt;
}

} // namespace torvel::UsagePickerFace
