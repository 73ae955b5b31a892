#pragma once

#include "TorvelCore/Panel/PillDisplay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The island's widths: hugging the notch when closed, a fixed sheet when open. Pure arithmetic in
// points over the root view's inputs and a few store facts.
namespace torvel::NotchPanelMetrics {

struct Screen {
    bool hasNotch = false;
    double notchHeight = 0;
    double notchW = 0;
    double screenWidth = 0;
    // "collapsedWidthScale", percent as stored.
    std::int64_t collapsedWidthScale = 100;
};

// Whether the closed bar shows at all.
struct Bar {
    bool hasSessions = false;
    bool hideWhenNoSession = false;
    std::int64_t activeSessionCount = 0;
    bool firedReminderStands = false;
};

// What the closed island's width depends on besides the screen.
struct Island {
    Bar bar;
    bool surfaceOpen = false;
    // The store's status is working, working in the background or needs input.
    bool busy = false;
    bool displayedToolStatus = true;
    bool prehover = false;
    bool idleHovered = false;
    // The island keeps room for the last needs-you text after the tone ended.
    bool pillWidthLit = false;
    std::optional<std::string> pillFarewellText;
};

using TextWidth = std::function<double(const std::string& text)>;

std::int64_t clampedScale(std::int64_t stored);
double scaledNotch(const Screen& screen);
// The closed island is never narrower than a real notch.
double collapsedBase(const Screen& screen);
double mascotSize(double notchHeight);
double openPanelWidth(const Screen& screen);
bool showBar(const Bar& bar);
double needsYouExtra(const PillDisplay& pill, const Island& island, const TextWidth& textWidth);
double panelWidth(const Screen& screen, const Island& island, const PillDisplay& pill, const TextWidth& textWidth);

// A measured card height in whole device pixels, when it is usable and differs from `current`.
std::optional<double> reportedBriefHeight(double height, double displayScale, double current);

} // namespace torvel::NotchPanelMetrics
