#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/AccountUsage/Display/UsageDuration.h"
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

constexpr std::string_view noFigure = "—";

struct Figure {
    std::string text{noFigure};
    std::optional<double> fill;
    std::optional<ThemeColor> hue;
};

Figure figure(const std::optional<RateWindow>& window, UsageDisplayValue displayValue) {
    if (!window) return {};
    const std::int64_t shown = reading(displayValue, window->usedPercentage);
    return {std::to_string(shown) + "%", static_cast<double>(std::clamp<std::int64_t>(shown, 0, 100)) / 100.0,
            UsageMeterLoad::hue(window->usedPercentage)};
}

constexpr std::int64_t bucketCeiling = 1'000'000'000;
constexpr std::size_t bucketCount = 12;

enum class WindowKind { fiveHour, week };

std::string fullName(WindowKind kind, const PanelStrings& strings) {
    return strings.usage(kind == WindowKind::fiveHour ? UsageCopyKey::um_limit_five : UsageCopyKey::um_limit_week, {});
}

// The hover sentence of a window a reading shows: its figures in the chosen frame and, where the
// reset can be written, when it resets and how long until then.
std::string liveHelp(const RateWindow& window, WindowKind kind, TimePoint now, UsageResetFormatter& formatter,
                     const PanelStrings& strings, UsageDisplayValue frame) {
    const std::int64_t used = window.usedPercentage;
    const int level = used >= 100 ? 2 : used > 89 ? 1 : 0;
    using K = UsageCopyKey;
    static constexpr std::array<K, 3> usedHelp{K::um_window_help, K::um_window_help_high, K::um_window_help_limit};
    static constexpr std::array<K, 3> usedBare{K::um_window_no_reset_ax, K::um_window_no_reset_ax_high,
                                               K::um_window_no_reset_ax_limit};
    static constexpr std::array<K, 3> leftHelp{K::um_window_help_left, K::um_window_help_left_low,
                                               K::um_window_help_left_limit};
    static constexpr std::array<K, 3> leftBare{K::um_window_no_reset_ax_left, K::um_window_no_reset_ax_left_low,
                                               K::um_window_no_reset_ax_left_limit};
    const bool left = frame == UsageDisplayValue::remaining;
    std::vector<std::string> arguments{fullName(kind, strings)};
    if (left) arguments.push_back(std::to_string(reading(frame, used)));
    arguments.push_back(std::to_string(used));
    const std::optional<UsageResetFormatter::Labels> labels = formatter.labels(window.resetsAt, now, strings);
    const std::optional<UsageDuration> span =
        labels ? UsageDuration::derive(std::chrono::duration<double>(window.resetsAt - now).count()) : std::nullopt;
    if (!span) return strings.usage((left ? leftBare : usedBare)[level], arguments);
    arguments.push_back(strings.usage(UsageCopyKey::um_reset, {labels->full}));
    arguments.push_back(span->phrase(strings));
    return strings.usage((left ? leftHelp : usedHelp)[level], arguments);
}

std::string absentHelp(WindowKind kind, const PanelStrings& strings) {
    return strings.usage(UsageCopyKey::um_absent_ax, {fullName(kind, strings)});
}

std::string idleHelp(WindowKind kind, const PanelStrings& strings, UsageDisplayValue frame) {
    const bool left = frame == UsageDisplayValue::remaining;
    return strings.usage(left ? UsageCopyKey::um_idle_ax_left : UsageCopyKey::um_idle_ax,
                         {fullName(kind, strings), left ? "100" : "0"});
}

std::string derivedHelp(const std::optional<RateWindow>& window, WindowKind kind, TimePoint now,
                        UsageResetFormatter& formatter, const PanelStrings& strings, UsageDisplayValue frame) {
    if (!window || window->resetsAt <= now) return absentHelp(kind, strings);
    return liveHelp(*window, kind, now, formatter, strings, frame);
}

// The sentences of the two windows as the reading has them, before any withholding.
std::array<std::string, 2> windowHelp(const AccountMeter& meter, TimePoint now, UsageResetFormatter& formatter,
                                      const PanelStrings& strings, UsageDisplayValue frame) {
    const std::optional<RateWindow> five = meter.windows ? meter.windows->fiveHour : std::nullopt;
    const std::optional<RateWindow> week = meter.windows ? meter.windows->sevenDay : std::nullopt;
    const bool weekLapsed = week && week->resetsAt <= now;
    const bool fiveIdle = week && (five ? five->resetsAt <= now : meter.fiveHourIdle);
    std::string fiveHelp;
    if (fiveIdle) {
        fiveHelp = idleHelp(WindowKind::fiveHour, strings, frame);
    } else if (meter.provider == MeterProvider::codex && !five && week) {
        fiveHelp = strings.usage(UsageCopyKey::um_no_five_limit_ax, {fullName(WindowKind::fiveHour, strings)});
    } else {
        fiveHelp = derivedHelp(five, WindowKind::fiveHour, now, formatter, strings, frame);
    }
    std::string weekHelp = weekLapsed ? idleHelp(WindowKind::week, strings, frame)
                                      : derivedHelp(week, WindowKind::week, now, formatter, strings, frame);
    return {std::move(fiveHelp), std::move(weekHelp)};
}

bool isFresh(const AccountMeter& meter, TimePoint now) {
    return meter.fetchedAt &&
           std::chrono::duration<double>(now - *meter.fetchedAt).count() <= AccountUsageConstants::staleAfter;
}

std::optional<std::string> absence(const AccountMeter& meter, const PanelStrings& strings) {
    if (meter.windows) return std::nullopt;
    if (meter.isSignedOut) return strings.meterSignedOut();
    return meter.provider == MeterProvider::codex ? strings.meterCodexNoCache() : strings.meterNoCache();
}

std::string tokenLine(const std::string& label, const ClaudeUsageTotals& totals, const PanelStrings& strings) {
    using ClaudeUsageScanner::formatTokens;
    return strings.meterTokenLine(label, formatTokens(totals.inputTokens), formatTokens(totals.outputTokens),
                                  formatTokens(totals.cacheCreationTokens), formatTokens(totals.cacheReadTokens));
}

// The hover text, lines joined by line feeds.
std::string details(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                    const std::array<std::string, 2>& windowLines) {
    std::string name;
    if (meter.provider == MeterProvider::codex) {
        name = AccountUsageReader::label(meter, strings);
    } else if (meter.email) {
        name = *meter.email;
    } else {
        name = meter.accountKey.starts_with('/') ? AccountUsageReader::label(meter, strings)
                                                 : PathString::lastPathComponent(meter.accountKey);
    }
    if (meter.tierLabel) name += " · " + *meter.tierLabel;
    std::vector<std::string> lines{std::move(name), windowLines[0], windowLines[1]};
    if (std::optional<std::string> signIn = AccountMeterDisplay::signIn(meter, strings)) lines.push_back(*signIn);
    if (std::optional<std::string> checksOff = AccountMeterDisplay::checksOff(meter, now, strings)) lines.push_back(*checksOff);
    if (std::optional<std::string> missing = absence(meter, strings)) lines.push_back(*missing);
    if (meter.hasTokens()) {
        lines.push_back(tokenLine(strings.meterLabel5h(), meter.fiveHourTokens, strings));
        lines.push_back(tokenLine(strings.meterLabelToday(), meter.todayTokens, strings));
        lines.push_back(strings.meterActivity(AccountMeterDisplay::sparklineText(meter.hourlySparkline)));
    }
    if (meter.fetchedAt) lines.push_back(strings.meterDataAsOf(AccountUsageParser::ageString(*meter.fetchedAt, now, strings)));
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

} // namespace

std::optional<std::string> AccountMeterDisplay::signIn(const AccountMeter& meter, const PanelStrings& strings) {
    if (meter.provider != MeterProvider::claude || !meter.signedInNowhere || meter.hasReading()) return std::nullopt;
    return strings.usage(UsageCopyKey::um_not_signed_in, {});
}

std::optional<std::string> AccountMeterDisplay::checksOff(const AccountMeter& meter, TimePoint now,
                                                          const PanelStrings& strings) {
    if (meter.provider != MeterProvider::claude || !meter.usageChecksOff || signIn(meter, strings) || isFresh(meter, now)) {
        return std::nullopt;
    }
    return strings.usage(UsageCopyKey::um_checks_off, {});
}

std::string AccountMeterDisplay::sparklineText(const std::vector<std::int64_t>& values) {
    static constexpr std::array<std::string_view, 8> glyphs{"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
    if (values.empty()) return {};
    const std::int64_t peak = std::clamp<std::int64_t>(*std::max_element(values.begin(), values.end()), 1, bucketCeiling);
    std::string text;
    for (const std::int64_t value : values) {
        // Both factors stay within 8e9, so the product cannot overflow.
        const std::int64_t index = value <= 0 ? 0 : std::min<std::int64_t>(std::min(value, peak) * 8 / peak, 7);
        text += glyphs[static_cast<std::size_t>(index)];
    }
    return text;
}

AccountMeterDisplay AccountMeterDisplay::make(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                                              UsageDisplayValue displayValue, bool withholdsOldFigures,
                                              bool awaitingReading, const std::optional<UsageTimeContext>& timeContext) {
    AccountMeterDisplay display;
    UsageTimeContext context;
    context.locale = strings.meterDateLocale();
    UsageResetFormatter formatter(timeContext.value_or(context));
    display.tooltip = details(meter, now, strings, windowHelp(meter, now, formatter, strings, displayValue));
    display.absenceText = absence(meter, strings);
    const bool anyActivity = std::any_of(meter.hourlySparkline.begin(), meter.hourlySparkline.end(),
                                         [](std::int64_t value) { return value > 0; });
    if (anyActivity) display.activityText = sparklineText(meter.hourlySparkline);
    const std::size_t first = meter.hourlySparkline.size() > bucketCount ? meter.hourlySparkline.size() - bucketCount : 0;
    for (std::size_t index = first; index < meter.hourlySparkline.size(); ++index) {
        display.activityBuckets.push_back(std::clamp<std::int64_t>(meter.hourlySparkline[index], 0, bucketCeiling));
    }
    const auto busiest = std::max_element(display.activityBuckets.begin(), display.activityBuckets.end());
    if (meter.provider == MeterProvider::claude && busiest != display.activityBuckets.end() && *busiest > 0) {
        display.activitySpoken =
            strings.usage(UsageCopyKey::um_details_activity_ax, {ClaudeUsageScanner::formatTokens(*busiest)});
        display.showsActivity = true;
    }
    if (!meter.windows) {
        display.trailingText = strings.meterNoSignal();
    } else if (meter.windows->sevenDay && meter.windows->sevenDay->resetsAt > now) {
        display.trailingText =
            strings.meterResetsShort(AccountUsageParser::resetShorthand(meter.windows->sevenDay->resetsAt, now));
    }
    if (meter.fetchedAt && !isFresh(meter, now)) {
        const std::string age = AccountUsageParser::ageString(*meter.fetchedAt, now, strings);
        display.visibleAgeText = strings.usage(UsageCopyKey::um_age, {age});
        display.staleAgeText = strings.meterDataAsOf(age);
    }
    display.label = AccountUsageReader::label(meter, strings);
    display.fiveHourLabel = strings.meterFiveHourLabel();
    display.sevenDayLabel = strings.meterWeekLabel();
    display.tierText = meter.tierLabel;
    display.provider = meter.provider;
    const bool fresh = isFresh(meter, now);
    display.isStale = !fresh;
    display.hueAlpha = fresh ? 0.9 : 0.8;
    display.isWithheld = withholdsOldFigures && !meter.hasReading();
    display.isAwaiting = display.isWithheld && awaitingReading;
    if (display.isWithheld || !meter.windows) {
        display.fiveHourText = display.sevenDayText = std::string(noFigure);
        return display;
    }
    Figure five = figure(meter.windows->fiveHour, displayValue);
    Figure week = figure(meter.windows->sevenDay, displayValue);
    display.fiveHourText = std::move(five.text);
    display.fiveHourFill = five.fill;
    display.fiveHourHue = five.hue;
    display.sevenDayText = std::move(week.text);
    display.sevenDayFill = week.fill;
    display.sevenDayHue = week.hue;
    return display;
}

} // namespace torvel
