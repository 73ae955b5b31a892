/*
 * Works out the island's width in points from the values passed in, reading no store or setting
 * itself. panelWidth() first settles the two cases without sessions, then the open sheet, and
 * otherwise adds extras to the closed width. The smaller functions supply its parts.
 */
#include "Torvel/Panel/Island/NotchPanelMetrics.h"

#include <algorithm>
#include <cmath>

namespace torvel::NotchPanelMetrics {

namespace {

constexpr double screenMargin = 40;
constexpr double widestPanel = 620;
constexpr double narrowestOpenPanel = 580;
constexpr double idleHoverWidening = 176;

// Mascot plus 10 points, twice: a notch height of 32 gives a mascot of 26 and wings of 72.
double wings(double notchHeight) { return 2 * (mascotSize(notchHeight) + 10); }

} // namespace

std::int64_t clampedScale(std::int64_t stored) { return std::clamp<std::int64_t>(stored, 50, 150); }

double scaledNotch(const Screen& screen) {
    return static_cast<double>(clampedScale(screen.collapsedWidthScale)) * screen.notchW / 100;
}

double collapsedBase(const Screen& screen) {
    const double scaled = scaledNotch(screen);
    return screen.hasNotch ? std::max(screen.notchW, scaled) : scaled;
}

double mascotSize(double notchHeight) { return std::min(notchHeight - 6, 27.0); }

// The upper bound is applied last, so a small screen beats the narrowest width: 600 points wide
// gives 560, not 580.
double openPanelWidth(const Screen& screen) {
    return std::min(std::min(screen.screenWidth - screenMargin, widestPanel),
                    std::max(narrowestOpenPanel, collapsedBase(screen) + 200));
}

bool showBar(const Bar& bar) {
    return bar.hasSessions && (!bar.hideWhenNoSession || bar.activeSessionCount > 0 || bar.firedReminderStands);
}

// A current needs-you text wins; the farewell text holds the room while pillWidthLit lasts.
double needsYouExtra(const PillDisplay& pill, const Island& island, const TextWidth& textWidth) {
    if (pill.tone == PillTone::needsYou && pill.text) return textWidth(*pill.text) + 10;
    if (island.pillWidthLit && island.pillFarewellText) return textWidth(*island.pillFarewellText) + 10;
    return 0;
}

double panelWidth(const Screen& screen, const Island& island, const PillDisplay& pill, const TextWidth& textWidth) {
    const double base = collapsedBase(screen);
    if (!island.bar.hasSessions && !island.bar.hideWhenNoSession) {
        return base + wings(screen.notchHeight) + (island.idleHovered ? idleHoverWidening : 0);
    }
    // No sessions and hidden: with a notch, 20 points narrower than the closed base.
    if (!island.bar.hasSessions) {
        return screen.hasNotch ? std::max(screen.notchW, scaledNotch(screen)) - 20 : scaledNotch(screen);
    }
    const bool bar = showBar(island.bar);
    if (bar && island.surfaceOpen) return openPanelWidth(screen);
    double width = base + wings(screen.notchHeight);
    if (island.busy) width += 8;
    if (island.displayedToolStatus) width += screen.hasNotch ? 126 : 0.04 * screen.screenWidth;
    if (bar && island.prehover) width += 7;
    width += needsYouExtra(pill, island, textWidth);
    return std::min(std::min(screen.screenWidth - screenMargin, widestPanel), width);
}

// Rounds up to device pixels so no content is cut: 100.3 at scale 2 becomes 100.5. NaN, infinite,
// negative or unchanged heights give nullopt.
std::optional<double> reportedBriefHeight(double height, double displayScale, double current) {
    const double scale = displayScale > 0 ? displayScale : 1;
    const double rounded = std::ceil(height * scale) / scale;
    if (!std::isfinite(rounded) || rounded < 0 || rounded == current) return std::nullopt;
    return rounded;
}

} // namespace torvel::NotchPanelMetrics
