/*
 * Turns one account's meter into the texts, bars and colours that a usage row shows, its tooltip
 * and its spoken form. make works in a fixed order: it derives both windows, writes the tooltip
 * from them, replaces them if old figures are to be withheld, and fills the short figures and
 * spoken texts from what remains. Freshness is judged once there and steers the staleness flag,
 * the colour strength and the age texts. The notes about sign-in and disabled checks come from
 * their own functions and are shared by the row, the tooltip and the speech.
 */
#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/AccountUsage/Display/UsageResetFormatter.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

namespace torvel {

namespace {

// Upper bound for one activity bucket, in the sparkline's arithmetic and in the buckets handed to
// the display.
constexpr std::int64_t bucketCeiling = 1'000'000'000;
constexpr std::size_t bucketCount = 12;

// A meter that was never fetched is not fresh. An age of exactly staleAfter still is, and so is a
// time ahead of `now`.
bool isFresh(const AccountMeter& meter, TimePoint now) {
    return meter.fetchedAt &&
           std::chrono::duration<double>(now - *meter.fetchedAt).count() <= AccountUsageConstants::staleAfter;
}

std::optional<std::string> absence(const AccountMeter& meter, const PanelStrings& strings) {
    // Windows of any age rule out an absence text. Without them, being signed out is the more
    // specific reason and goes before the provider's general wording.
    if (meter.windows) return std::nullopt;
    if (meter.isSignedOut) return strings.meterSignedOut();
    return meter.provider == MeterProvider::codex ? strings.meterCodexNoCache() : strings.meterNoCache();
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

std::string tokenLine(const std::string& label, const ClaudeUsageTotals& totals, const PanelStrings& strings) {
    using ClaudeUsageScanner::formatTokens;
    return strings.meterTokenLine(label, formatTokens(totals.inputTokens), formatTokens(totals.outputTokens),
                                  formatTokens(totals.cacheCreationTokens), formatTokens(totals.cacheReadTokens));
}

// The hover text's lines around its two window lines, which the tooltip and the spoken text
// share: the name line first, then the notes, the token totals and the reading's age.
struct Details {
    std::string name;
    std::vector<std::string> after;

    std::string with(const std::string& fiveHourLine, const std::string& weekLine) const {
        std::string text = name;
        // The two window lines are parameters because the tooltip and the speech word them
        // differently while sharing everything else. Each line brings its own line feed, so the
        // name needs none.
        for (const std::string* line : {&fiveHourLine, &weekLine}) (text += '\n') += *line;
        for (const std::string& line : after) (text += '\n') += line;
        return text;
    }
};

Details details(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                const std::optional<std::string>& signIn, const std::optional<std::string>& checksOff) {
    Details parts;
    if (meter.provider == MeterProvider::codex) {
        parts.name = AccountUsageReader::label(meter, strings);
    } else if (meter.email) {
        // Names are tried from the most to the least telling: the e-mail address, a former name,
        // then the key. A key starting with '/' goes through the common label; another is cut to
        // its last path component.
        parts.name = *meter.email;
    } else if (std::optional<std::string> former = AccountUsageReader::formerName(meter, strings)) {
        parts.name = std::move(*former);
    } else {
        parts.name = meter.accountKey.starts_with('/') ? AccountUsageReader::label(meter, strings)
                                                       : PathString::lastPathComponent(meter.accountKey);
    }
    if (meter.tierLabel) parts.name += " · " + *meter.tierLabel;
    // The order of these pushes is the order of the lines: notes first, then tokens, and the age
    // last.
    if (signIn) parts.after.push_back(*signIn);
    if (checksOff) parts.after.push_back(*checksOff);
    if (std::optional<std::string> missing = absence(meter, strings)) parts.after.push_back(*missing);
    if (meter.hasTokens()) {
        parts.after.push_back(tokenLine(strings.meterLabel5h(), meter.fiveHourTokens, strings));
        parts.after.push_back(tokenLine(strings.meterLabelToday(), meter.todayTokens, strings));
        parts.after.push_back(strings.meterActivity(AccountMeterDisplay::sparklineText(meter.hourlySparkline)));
    }
    if (meter.fetchedAt) {
        parts.after.push_back(strings.meterDataAsOf(AccountUsageParser::ageString(*meter.fetchedAt, now, strings)));
    }
    return parts;
}

// The figure of a stored window display, as the row's short text and bar.
void shortFigure(const UsageWindowDisplay& window, UsageDisplayValue frame, std::string& text,
                 std::optional<double>& fill) {
    // Without a percentage there is a dash and no bar at all, which differs from a bar at zero.
    if (!window.rawPercentage) {
        text = "\u2014";
        fill.reset();
        return;
    }
    // The text keeps the figure as it is while the bar is held within its track: 130 shows "130%"
    // with a fill of 1.0.
    const std::int64_t shown = reading(frame, *window.rawPercentage);
    text = std::to_string(shown) + "%";
    fill = static_cast<double>(std::clamp<std::int64_t>(shown, 0, 100)) / 100.0;
}

} // namespace

std::optional<std::string> AccountMeterDisplay::signIn(const AccountMeter& meter, const PanelStrings& strings) {
    // A reading, where there is one, is shown instead of this note; compare forgettable, which
    // asks for the same state with a reading.
    if (meter.provider != MeterProvider::claude || !meter.signedInNowhere || meter.hasReading()) return std::nullopt;
    return strings.usage(UsageCopyKey::um_not_signed_in, {});
}

std::optional<std::string> AccountMeterDisplay::checksOff(const AccountMeter& meter, TimePoint now,
                                                          const PanelStrings& strings) {
    // Gives way to the sign-in note, so the two never stand together, and stays silent while the
    // figures are still fresh.
    if (meter.provider != MeterProvider::claude || !meter.usageChecksOff || signIn(meter, strings) || isFresh(meter, now)) {
        return std::nullopt;
    }
    return strings.usage(UsageCopyKey::um_checks_off, {});
}

std::string AccountMeterDisplay::sparklineText(const std::vector<std::int64_t>& values) {
    static constexpr std::array<std::string_view, 8> glyphs{"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    if (values.empty()) return {};
    // A peak of at least 1 prevents a division by zero when no value is positive.
    const std::int64_t peak = std::clamp<std::int64_t>(*std::max_element(values.begin(), values.end()), 1, bucketCeiling);
    std::string text;
    for (const std::int64_t value : values) {
        // Both factors stay within 8e9, so the product cannot overflow.
        const std::int64_t index = value <= 0 ? 0 : std::min<std::int64_t>(std::min(value, peak) * 8 / peak, 7);
        // With values 0, 50 and 100 the peak is 100: 50 * 8 / 100 picks glyph 4, and 100 would
        // give 8, one past the end, so it is capped at 7. Zero and negative values take the lowest
        // glyph.
        text += glyphs[static_cast<std::size_t>(index)];
    }
    return text;
}

bool AccountMeterDisplay::forgettable(const AccountMeter& meter) {
    return meter.provider == MeterProvider::claude && meter.signedInNowhere && meter.hasReading();
}

double AccountMeterDisplay::hueAlphaFor(const std::optional<ThemeColor>& hue) const {
    // The alert colour keeps its full strength even on a stale meter, where other hues fade to the
    // hueAlpha set in make.
    return hue && *hue == TorvelTheme::alert ? 0.9 : hueAlpha;
}

AccountMeterDisplay AccountMeterDisplay::make(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                                              UsageDisplayValue displayValue, bool withholdsOldFigures,
                                              bool awaitingReading, const std::optional<UsageTimeContext>& timeContext) {
    AccountMeterDisplay display;
    display.label = AccountUsageReader::label(meter, strings);
    display.fiveHourLabel = strings.meterFiveHourLabel();
    display.sevenDayLabel = strings.meterWeekLabel();
    display.tierText = meter.tierLabel;
    display.provider = meter.provider;
    display.nameWraps = AccountUsageReader::formerName(meter, strings).has_value();
    const bool fresh = isFresh(meter, now);
    display.isStale = !fresh;
    display.hueAlpha = fresh ? 0.9 : 0.8;

    // The caller's time context wins as a whole; the fallback takes just its locale from the
    // strings.
    UsageTimeContext fallback;
    fallback.locale = strings.meterDateLocale();
    UsageResetFormatter formatter(timeContext.value_or(fallback));

    using Kind = UsageWindowKind;
    const std::optional<RateWindow> five = meter.windows ? meter.windows->fiveHour : std::nullopt;
    const std::optional<RateWindow> week = meter.windows ? meter.windows->sevenDay : std::nullopt;
    // A weekly window whose reset has been reached describes a past week, so it is shown as idle
    // below instead of with its old percentage.
    const bool weekLapsed = week && week->resetsAt <= now;
    // A five-hour window only reads as unused beside a weekly one that shows the account is live.
    const bool fiveIdle = week && (five ? five->resetsAt <= now : meter.fiveHourIdle);
    UsageWindowDisplay fiveDisplay;
    // Idle is tested first, so a Codex meter marked idle does not read as having no limit. noLimit
    // is for Codex reporting a week but no five-hour window; the rest, including a meter without
    // windows, goes through derive.
    if (fiveIdle) {
        fiveDisplay = UsageWindowDisplay::idle(Kind::fiveHour, strings, displayValue);
    } else if (meter.provider == MeterProvider::codex && !five && week) {
        fiveDisplay = UsageWindowDisplay::noLimit(Kind::fiveHour, strings, displayValue);
    } else {
        fiveDisplay = UsageWindowDisplay::derive(five, Kind::fiveHour, now, formatter, strings, displayValue);
    }
    UsageWindowDisplay weekDisplay = weekLapsed ? UsageWindowDisplay::idle(Kind::week, strings, displayValue)
                                                : UsageWindowDisplay::derive(week, Kind::week, now, formatter, strings,
                                                                             displayValue);
    display.signInText = signIn(meter, strings);
    display.checksOffText = checksOff(meter, now, strings);
    const Details around = details(meter, now, strings, display.signInText, display.checksOffText);
    // Built before the windows may be replaced below, so the tooltip keeps the derived help lines
    // even when the row withholds its figures.
    display.tooltip = around.with(fiveDisplay.help, weekDisplay.help);

    // A meter that has a reading is never withheld, and awaiting is a variant of withheld, so it
    // cannot be set alone.
    display.isWithheld = withholdsOldFigures && !meter.hasReading();
    display.isAwaiting = display.isWithheld && awaitingReading;
    if (display.isWithheld) {
        fiveDisplay = UsageWindowDisplay::withheld(Kind::fiveHour, false, strings, display.isAwaiting, displayValue);
        weekDisplay = UsageWindowDisplay::withheld(Kind::week, false, strings, display.isAwaiting, displayValue);
    }
    display.fiveHourWindow = std::move(fiveDisplay);
    display.weekWindow = std::move(weekDisplay);
    // The short texts, bars, hues and hot flags are copied after the replacement above; taken
    // earlier they would reveal figures that the row is meant to withhold.
    shortFigure(display.fiveHourWindow, displayValue, display.fiveHourText, display.fiveHourFill);
    shortFigure(display.weekWindow, displayValue, display.sevenDayText, display.sevenDayFill);
    display.fiveHourHue = display.fiveHourWindow.hue;
    display.sevenDayHue = display.weekWindow.hue;
    display.fiveHourHot = display.fiveHourWindow.isHot;
    display.sevenDayHot = display.weekWindow.isHot;

    // The age is spelled out for stale readings only, once for the row and once as a full
    // sentence. A meter that was never fetched has no age.
    if (meter.fetchedAt && !fresh) {
        const std::string age = AccountUsageParser::ageString(*meter.fetchedAt, now, strings);
        display.visibleAgeText = strings.usage(UsageCopyKey::um_age, {age});
        display.staleAgeText = strings.meterDataAsOf(age);
    }
    // Uses the final windows, unlike the tooltip, so the speech matches what is visible.
    display.spoken = around.with(display.fiveHourWindow.spoken, display.weekWindow.spoken);
    display.absenceText = absence(meter, strings);

    const bool anyActivity = std::any_of(meter.hourlySparkline.begin(), meter.hourlySparkline.end(),
                                         [](std::int64_t value) { return value > 0; });
    if (anyActivity) display.activityText = sparklineText(meter.hourlySparkline);
    // Keeps the last 12 buckets: 24 values start at index 12 and 5 values at 0. Comparing first
    // avoids an unsigned subtraction below zero.
    const std::size_t first = meter.hourlySparkline.size() > bucketCount ? meter.hourlySparkline.size() - bucketCount : 0;
    for (std::size_t index = first; index < meter.hourlySparkline.size(); ++index) {
        display.activityBuckets.push_back(std::clamp<std::int64_t>(meter.hourlySparkline[index], 0, bucketCeiling));
    }
    const auto busiest = std::max_element(display.activityBuckets.begin(), display.activityBuckets.end());
    // max_element returns end() for an empty list, so that is ruled out before the value is read.
    // Buckets that are all zero do not count as activity.
    if (meter.provider == MeterProvider::claude && busiest != display.activityBuckets.end() && *busiest > 0) {
        display.activitySpoken =
            strings.usage(UsageCopyKey::um_details_activity_ax, {ClaudeUsageScanner::formatTokens(*busiest)});
        display.showsActivity = true;
    }

    // No windows gives the no-signal text. A lapsed week, or a five-hour window alone, sets
    // nothing here, as there is no weekly reset ahead to announce.
    if (!meter.windows) {
        display.trailingText = strings.meterNoSignal();
    } else if (week && week->resetsAt > now) {
        display.trailingText = strings.meterResetsShort(AccountUsageParser::resetShorthand(week->resetsAt, now));
    }

    // The spoken row leaves out the token totals and the age that `spoken` carries, and starts
    // from the row's own label rather than the name chosen in details.
    std::vector<std::string> row{display.label};
    if (display.tierText && !display.tierText->empty()) row.front() += " · " + *display.tierText;
    if (display.signInText) row.push_back(*display.signInText);
    if (display.checksOffText) row.push_back(*display.checksOffText);
    row.push_back(display.fiveHourWindow.spoken);
    row.push_back(display.weekWindow.spoken);
    display.rowSpoken = joinedLines(row);
    return display;
}

} // namespace torvel
