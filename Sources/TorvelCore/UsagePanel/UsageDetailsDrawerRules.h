#pragma once

#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/AccountUsage/Display/UsageWindowKind.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The choices of one details drawer, read from the meter's display: which inks its figure and bar
// take, what its time line says and how its activity chart is drawn.
namespace torvel::UsageDetailsDrawerRules {

inline constexpr double chartHeight = 28;
inline constexpr double chartBarWidth = 18;
inline constexpr double chartBarSpacing = 3;
inline constexpr double barHeight = 6;

const UsageWindowDisplay& window(const AccountMeterDisplay& display, UsageWindowKind kind);
// The hue at the display's strength (red kept strong); secondary text without a hue.
ThemeColor figureInk(const AccountMeterDisplay& display, const UsageWindowDisplay& window);
// A glowing track is the hue at its glow strength; any other the card edge.
ThemeColor trackInk(const UsageWindowDisplay& window);
// The fill at the display's plain strength, only where there is some fill and a hue.
std::optional<ThemeColor> fillInk(const AccountMeterDisplay& display, const UsageWindowDisplay& window);
// A fill of `fill` across `width`, never narrower than `minimum`, so some use always shows.
double fillWidth(double fill, double width, double minimum);
// The remaining time, else the idle note, else (without a reading) the absence or reset wording,
// else the reset line.
std::string timeLine(const AccountMeterDisplay& display, const UsageWindowDisplay& window,
                     const PanelStrings& strings);
// The word after the figure: a language-table key.
std::string wordKey(const UsageWindowDisplay& window);
// Each bucket's bar against the busiest hour; any count above 0 stays visible at 2 points.
std::vector<double> barHeights(const std::vector<std::int64_t>& buckets);
// The widest the chart of `count` bars may be.
double chartWidth(std::size_t count);

} // namespace torvel::UsageDetailsDrawerRules
