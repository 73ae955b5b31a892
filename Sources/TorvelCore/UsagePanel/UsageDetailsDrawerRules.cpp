/*
 * Holds the drawing rules of the usage details drawer as functions without state: which window to
 * show, its colours, its texts and the sizes of its bars. Colours start from the window's hue and
 * fall back to theme colours, or to no fill, when there is none.
 */
#include "TorvelCore/UsagePanel/UsageDetailsDrawerRules.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>

namespace torvel::UsageDetailsDrawerRules {

namespace {

constexpr double lowestVisibleBar = 2;

} // namespace

// Every kind except week gives the five-hour window. The result refers into `display`, which must
// outlive it.
const UsageWindowDisplay& window(const AccountMeterDisplay& display, UsageWindowKind kind) {
    return kind == UsageWindowKind::week ? display.weekWindow : display.fiveHourWindow;
}

ThemeColor figureInk(const AccountMeterDisplay& display, const UsageWindowDisplay& window) {
    if (!window.hue) return TorvelTheme::textSecondary;
    // Alphas multiply, so a hue of alpha 0.8 scaled by 0.5 is drawn at 0.4.
    return window.hue->withAlpha(window.hue->alpha * display.hueAlphaFor(window.hue));
}

ThemeColor trackInk(const UsageWindowDisplay& window) {
    const std::optional<double> alpha = window.hotTrackAlpha();
    if (!window.hue || !alpha) return TorvelTheme::cardEdge;
    return window.hue->withAlpha(window.hue->alpha * *alpha);
}

std::optional<ThemeColor> fillInk(const AccountMeterDisplay& display, const UsageWindowDisplay& window) {
    if (!window.fill || *window.fill <= 0 || !window.hue) return std::nullopt;
    return window.hue->withAlpha(window.hue->alpha * display.hueAlpha);
}

// With width 200 and minimum 3, a fill of 0.5 gives 100 and 0.01 gives 3. A zero fill would also
// give the minimum, so emptiness is decided in fillInk.
double fillWidth(double fill, double width, double minimum) { return std::max(width * fill, minimum); }

// The order matters: remaining text wins over idle, and idle over unavailable.
std::string timeLine(const AccountMeterDisplay& display, const UsageWindowDisplay& window,
                     const PanelStrings& strings) {
    if (window.remainingText) return *window.remainingText;
    if (window.isIdle) return strings.usage(UsageCopyKey::um_idle, {});
    if (!window.isAvailable()) {
        if (window.percentageText.empty()) return {};
        return display.absenceText.value_or(window.resetLabel);
    }
    return window.resetLabel;
}

std::string wordKey(const UsageWindowDisplay& window) {
    return window.framesRemaining ? "um_details_word_left" : "um_details_word_used";
}

std::vector<double> barHeights(const std::vector<std::int64_t>& buckets) {
    const std::int64_t largest = buckets.empty() ? 0 : *std::max_element(buckets.begin(), buckets.end());
    // A peak of at least 1 avoids division by zero when all buckets are empty. Buckets 0, 1 and 4
    // give zero, a quarter and the full chart height.
    const double peak = largest >= 2 ? static_cast<double>(largest) : 1;
    std::vector<double> heights;
    heights.reserve(buckets.size());
    for (const std::int64_t bucket : buckets) {
        if (bucket <= 0) {
            heights.push_back(0);
            continue;
        }
        const double height = chartHeight * std::min(static_cast<double>(bucket), peak) / peak;
        heights.push_back(std::max(height, lowestVisibleBar));
    }
    return heights;
}

double chartWidth(std::size_t count) {
    const double bars = static_cast<double>(count);
    // Three bars have two gaps; the clamp keeps zero bars from producing a negative gap.
    return chartBarWidth * bars + chartBarSpacing * std::max(bars - 1, 0.0);
}

} // namespace torvel::UsageDetailsDrawerRules
