/*
 * Builds the texts, figures and colours a meter shows for one usage window. `derive` words a
 * reading whose reset lies ahead and hands a missing or expired one to `withheld`; `idle`,
 * `noLimit` and `withheld` need no reading at all. Each of these starts from `blank` and fills in
 * what it knows, so fields it leaves alone keep the type's defaults. Warning levels and colours
 * follow the used percentage even when the frame shows what remains.
 */
#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/AccountUsage/Display/UsageDuration.h"
#include "TorvelCore/AccountUsage/Display/UsageMeterLoad.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>
#include <array>
#include <vector>

namespace torvel {

namespace {

using K = UsageCopyKey;

constexpr std::string_view noFigure = "\u2014";

std::string percent(std::int64_t value) { return std::to_string(value) + "%"; }

// Limits the length of the text at both ends: -120 reads as below -99% and 1500 as above 999%,
// while -99 and 999 themselves are still printed.
std::string bounded(std::int64_t shown) {
    if (shown < -99) return "<\u221299%";
    if (shown > 999) return ">999%";
    return percent(shown);
}

// Any kind other than the five-hour one gets the weekly wording, here and in `fullName`.
std::string shortName(UsageWindowKind kind, const PanelStrings& strings) {
    return strings.usage(kind == UsageWindowKind::fiveHour ? K::um_five : K::um_week, {});
}

std::string fullName(UsageWindowKind kind, const PanelStrings& strings) {
    return strings.usage(kind == UsageWindowKind::fiveHour ? K::um_limit_five : K::um_limit_week, {});
}

// The keys of one frame and level: the status phrase, the tooltip, the spoken sentence and the
// spoken sentence without a reset time.
struct Keys {
    K status, help, spoken, spokenWithoutReset;
};

// Both tables are indexed by level, so their rows must stay in the order normal, high, limit.
Keys keys(UsageDisplayValue frame, std::int64_t used) {
    static constexpr std::array<Keys, 3> usedKeys{{
        {K::um_used, K::um_window_help, K::um_window_ax, K::um_window_no_reset_ax},
        {K::um_used_high, K::um_window_help_high, K::um_window_ax_high, K::um_window_no_reset_ax_high},
        {K::um_used_limit, K::um_window_help_limit, K::um_window_ax_limit, K::um_window_no_reset_ax_limit},
    }};
    static constexpr std::array<Keys, 3> leftKeys{{
        {K::um_pct_left, K::um_window_help_left, K::um_window_ax_left, K::um_window_no_reset_ax_left},
        {K::um_pct_left_low, K::um_window_help_left_low, K::um_window_ax_left_low, K::um_window_no_reset_ax_left_low},
        {K::um_pct_left_limit, K::um_window_help_left_limit, K::um_window_ax_left_limit,
         K::um_window_no_reset_ax_left_limit},
    }};
    // The level is judged by use in both frames: 89 is normal, 90 to 99 high, 100 and more the
    // limit. In the remaining frame the same steps pick the "low" and "limit" wording.
    const std::size_t level = used >= 100 ? 2 : used > 89 ? 1 : 0;
    return (frame == UsageDisplayValue::remaining ? leftKeys : usedKeys)[level];
}

// The frame-independent part of every display without a figure.
UsageWindowDisplay blank(UsageWindowKind kind, const PanelStrings& strings, UsageDisplayValue frame) {
    UsageWindowDisplay display;
    display.kind = kind;
    display.panelLabel = shortName(kind, strings);
    // A display with a figure later wraps `panelLabel` and replaces `settingsLabel` with a status
    // phrase; `fullName` stays bare because the sentences take it as an argument.
    display.fullName = display.settingsLabel = fullName(kind, strings);
    display.framesRemaining = frame == UsageDisplayValue::remaining;
    return display;
}

} // namespace

// Without a shown percentage this falls back to the plain text, which is a dash, or empty for a
// quiet display.
std::string UsageWindowDisplay::boundedText() const {
    return shownPercentage ? bounded(*shownPercentage) : percentageText;
}

std::optional<double> UsageWindowDisplay::hotTrackAlpha() const {
    if (!hotTrack) return std::nullopt;
    // With nothing filled the track is all there is to see, so it gets the stronger 0.8; beside a
    // visible fill it drops to 0.3.
    return fill && *fill > 0 ? 0.3 : 0.8;
}

UsageWindowDisplay UsageWindowDisplay::derive(const std::optional<RateWindow>& window, UsageWindowKind kind,
                                              TimePoint now, UsageResetFormatter& formatter,
                                              const PanelStrings& strings, UsageDisplayValue frame) {
    // A reset exactly at `now` already counts as past. The old percentage is then dropped and the
    // window is worded like one without a reading.
    if (!window || window->resetsAt <= now) return withheld(kind, false, strings, false, frame);
    const std::int64_t used = window->usedPercentage;
    const std::int64_t shown = reading(frame, used);
    const bool left = frame == UsageDisplayValue::remaining;
    const Keys chosen = keys(frame, used);

    UsageWindowDisplay display = blank(kind, strings, frame);
    // The order must match what the copy expects: full name, shown figure in the remaining frame
    // only, used figure, then reset time and span when known. With 70 used and 30 left, the
    // remaining frame passes the name, "30", "70"; the used frame passes the name, "70".
    std::vector<std::string> arguments{display.fullName};
    if (left) arguments.push_back(std::to_string(shown));
    arguments.push_back(std::to_string(used));
    const std::optional<UsageResetFormatter::Labels> labels = formatter.labels(window->resetsAt, now, strings);
    // The span is derived only when the reset could be written, so the sentences name both the
    // moment and the duration or neither, and the argument count fits the chosen key.
    const std::optional<UsageDuration> span =
        labels ? UsageDuration::derive(secondsBetween(now, window->resetsAt)) : std::nullopt;
    if (labels && span) {
        display.resetLabel = strings.usage(K::um_reset, {labels->visible});
        arguments.push_back(strings.usage(K::um_reset, {labels->full}));
        arguments.push_back(span->phrase(strings));
        display.help = strings.usage(chosen.help, arguments);
        display.spoken = strings.usage(chosen.spoken, arguments);
        // None beyond 999 days, although the tooltip and the spoken sentence still carry the long
        // wording of such a span.
        display.remainingText = span->conciseRemaining(strings);
    } else {
        display.resetLabel = strings.usage(K::um_reset_unknown, {});
        display.help = display.spoken = strings.usage(chosen.spokenWithoutReset, arguments);
    }
    // The raw figure is the used one in both frames; the shown figure follows the frame.
    display.rawPercentage = used;
    display.shownPercentage = shown;
    display.percentageText = percent(shown);
    display.compactText = left ? strings.usage(K::um_compact_left, {percent(shown)}) : bounded(shown);
    // The opposite frame's figure: a meter showing what is left names the used percentage here,
    // and the other way round.
    display.otherFigureText = left ? strings.usage(K::um_details_other_used, {percent(used)})
                                   : strings.usage(K::um_compact_left, {percent(reading(UsageDisplayValue::remaining, used))});
    // The figures may leave 0 to 100 but the fill may not: 120 percent used still draws a full bar
    // of 1.0.
    display.fill = static_cast<double>(std::clamp<std::int64_t>(shown, 0, 100)) / 100.0;
    display.hue = UsageMeterLoad::hue(used);
    // High and hot are separate steps: 85 used is hot and red but not yet high, which starts at
    // 90.
    display.isHigh = used > 89;
    display.isHot = used > UsageMeterLoad::redAbove;
    display.hotTrack = left && display.isHot;
    // Wraps the short name that `blank` put here, so it must run once and after `blank`.
    display.panelLabel = strings.usage(chosen.status, {display.panelLabel});
    display.settingsLabel = strings.usage(chosen.status, {display.fullName});
    return display;
}

UsageWindowDisplay UsageWindowDisplay::derive(const std::optional<RateWindow>& window, UsageWindowKind kind,
                                              TimePoint now, const UsageTimeContext& context,
                                              const PanelStrings& strings, UsageDisplayValue frame) {
    // This formatter lives for one call. Wording several windows through the overload above reuses
    // one instance's calendar and formatters.
    UsageResetFormatter formatter(context);
    return derive(window, kind, now, formatter, strings, frame);
}

UsageWindowDisplay UsageWindowDisplay::idle(UsageWindowKind kind, const PanelStrings& strings,
                                            UsageDisplayValue frame) {
    const bool left = frame == UsageDisplayValue::remaining;
    // An idle window has fixed figures, 0 used or 100 left, so it needs neither a clock nor a
    // formatter, and its fill is exactly 0.0 or 1.0.
    const std::int64_t shown = left ? 100 : 0;
    const K status = left ? K::um_pct_left : K::um_used;
    UsageWindowDisplay display = blank(kind, strings, frame);
    display.rawPercentage = 0;
    display.shownPercentage = shown;
    display.percentageText = percent(shown);
    display.compactText = left ? strings.usage(K::um_compact_left, {"100%"}) : "0%";
    display.otherFigureText = left ? strings.usage(K::um_details_other_used, {"0%"})
                                   : strings.usage(K::um_compact_left, {"100%"});
    display.fill = static_cast<double>(shown) / 100.0;
    display.hue = TorvelTheme::usageCalm;
    display.panelLabel = strings.usage(status, {display.panelLabel});
    display.settingsLabel = strings.usage(status, {display.fullName});
    display.resetLabel = strings.usage(K::um_idle, {});
    display.help = display.spoken =
        strings.usage(left ? K::um_idle_ax_left : K::um_idle_ax, {display.fullName, std::to_string(shown)});
    display.isIdle = true;
    return display;
}

UsageWindowDisplay UsageWindowDisplay::noLimit(UsageWindowKind kind, const PanelStrings& strings,
                                               UsageDisplayValue frame) {
    // No percentage, fill or hue is set here, and the label's wording takes no name; the window is
    // named in the sentence alone.
    UsageWindowDisplay display = blank(kind, strings, frame);
    display.percentageText = display.compactText = std::string(noFigure);
    display.resetLabel = strings.usage(K::um_no_five_limit, {});
    display.help = display.spoken = strings.usage(K::um_no_five_limit_ax, {display.fullName});
    return display;
}

UsageWindowDisplay UsageWindowDisplay::withheld(UsageWindowKind kind, bool everRead, const PanelStrings& strings,
                                                bool quiet, UsageDisplayValue frame) {
    UsageWindowDisplay display = blank(kind, strings, frame);
    display.percentageText = display.compactText = quiet ? std::string() : std::string(noFigure);
    // A quiet display shows no figure and sets no reset label, but its tooltip and spoken sentence
    // are still filled in.
    if (!quiet) display.resetLabel = strings.usage(everRead ? K::um_no_recent : K::um_no_reading, {});
    // Quiet is tested first, so `everRead` makes a difference only for a display that is not
    // quiet.
    const K sentence = quiet ? K::um_reading_ax : everRead ? K::um_withheld_ax : K::um_absent_ax;
    display.help = display.spoken = strings.usage(sentence, {display.fullName});
    return display;
}

} // namespace torvel
