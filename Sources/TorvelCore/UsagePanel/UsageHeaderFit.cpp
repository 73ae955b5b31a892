/*
 * Picks one meter variant for the header from the width the account picker leaves. `choose` first
 * computes that room and then goes by the main account's state; only the offer, the state line and
 * the bars measure text, while an awaited reading is quiet at any width. A variant that does not
 * fit gives way to `none`, never to a smaller variant.
 */
#include "TorvelCore/UsagePanel/UsageHeaderFit.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

// The picker's face, its chevron and its padding; then the header's spacing.
constexpr double pickerFaceRegular = 25;
constexpr double pickerFaceCompact = 23;
constexpr double pickerPadding = 7;
constexpr double headerEdge = 2;
constexpr double headerSpacing = 6;
// The offer's two horizontal paddings.
constexpr double offerPadding = 16;
// Between a caption and its bar, and between the two meters.
constexpr double captionGap = 4;
constexpr double meterGap = 8;
constexpr double narrowestBar = 16;
constexpr double widestBar = 40;

double measured(std::string_view text, const TextMeasurer& measurer) {
    // Rounded up, so a fraction of a point never makes a text seem to fit.
    return std::ceil(measurer.width(text, UsageHeaderFit::measuringFace()));
}

UsageHeaderFit::Meters offerTest(double room, const PanelStrings& strings, const TextMeasurer& measurer) {
    const double offer = measured(strings.usage(UsageCopyKey::um_turn_on, {}), measurer) + offerPadding;
    return room >= offer ? UsageHeaderFit::Meters::offer() : UsageHeaderFit::Meters::none();
}

UsageHeaderFit::Meters barsTest(double room, const PanelStrings& strings, const TextMeasurer& measurer) {
    const double w5 = measured(strings.usage(UsageCopyKey::um_head_five, {}), measurer);
    const double w7 = measured(strings.usage(UsageCopyKey::um_head_week, {}), measurer);
    // Both bars share what the captions and gaps leave. With room 120 and captions of 15 and 16,
    // 120 - (15 + 4 + 8 + 16 + 4) = 73, halved and floored to 36. A share of 50 is capped at 40,
    // and one of 15 gives no bars.
    const double width =
        std::min(std::floor((room - (w5 + captionGap + meterGap + w7 + captionGap)) / 2), widestBar);
    return width < narrowestBar ? UsageHeaderFit::Meters::none() : UsageHeaderFit::Meters::bars(width);
}

} // namespace

double UsageHeaderFit::room(double budget, bool compact, const TextMeasurer& measurer) {
    const double picker = (compact ? pickerFaceCompact : pickerFaceRegular) + measurer.chevronWidth() + pickerPadding;
    // May be negative in a tight budget; the tests then end in `none`.
    return budget - headerEdge - picker - headerSpacing;
}

UsageHeaderFit UsageHeaderFit::choose(double budget, bool compact, const AccountMeterDisplay* main, bool offersTurnOn,
                                      const PanelStrings& strings, const TextMeasurer& measurer) {
    const double space = room(budget, compact, measurer);
    if (offersTurnOn) {
        if (!main) return {offerTest(space, strings, measurer)};
        if (main->isAwaiting) return {Meters::quiet()};
        if (main->isWithheld) return {offerTest(space, strings, measurer)};
        return {barsTest(space, strings, measurer)};
    }
    if (!main) return {Meters::none()};
    if (main->isAwaiting) return {Meters::quiet()};
    if (main->isWithheld) {
        return {space >= measured(main->fiveHourWindow.resetLabel, measurer) ? Meters::state() : Meters::none()};
    }
    return {barsTest(space, strings, measurer)};
}

} // namespace torvel
