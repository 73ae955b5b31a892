#pragma once

#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/UsagePanel/UsageRingPalette.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <string>

namespace torvel {

// How a window reading's caption, figure and reset lines are set in each palette. The settings
// palettes never fade; the panel fades a stale reading unless the contrast is increased.
namespace UsageWindowReadingStyle {

enum class Line { caption, figure, reset };

struct LineStyle {
    // The app font in the panel; the system font in the settings window.
    bool appFont = true;
    double size = 11;
    bool monospacedDigits = false;
    ThemeColor colour;
    double opacity = 1;

    bool operator==(const LineStyle&) const = default;
};

LineStyle style(Line line, UsageRingPalette palette, bool increasedContrast, bool stale, bool isHot);

// The window's short name in the panel, its full one in the settings window.
const std::string& caption(const UsageWindowDisplay& window, UsageRingPalette palette);

} // namespace UsageWindowReadingStyle

} // namespace torvel
