#include "TorvelCore/AccountUsage/AccountMeterDisplay.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>
#include <chrono>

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

std::string folderName(const std::string& path) {
    std::string name = PathString::lastPathComponent(path);
    return name.empty() ? path : name;
}

} // namespace

ThemeColor UsageMeterLoad::hue(std::int64_t usedPercentage) {
    if (usedPercentage < amberAtOrAbove) return TorvelTheme::usageCalm;
    if (usedPercentage <= redAbove) return TorvelTheme::needsYou;
    return TorvelTheme::alert;
}

std::string AccountMeterDisplay::labelOf(const AccountMeter& meter) {
    if (meter.provider == MeterProvider::codex) {
        if (!meter.environmentDirs.empty()) return folderName(meter.environmentDirs.front());
        if (meter.accountKey.starts_with('/')) return folderName(meter.accountKey);
        return "Codex";
    }
    if (meter.email && !meter.email->empty()) return meter.email->substr(0, meter.email->find('@'));
    if (meter.accountKey.starts_with('/') || meter.accountKey.size() < 8) return folderName(meter.accountKey);
    return meter.accountKey.substr(0, 8);
}

AccountMeterDisplay AccountMeterDisplay::make(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                                              UsageDisplayValue displayValue, bool withholdsOldFigures,
                                              bool awaitingReading) {
    AccountMeterDisplay display;
    display.label = labelOf(meter);
    display.fiveHourLabel = strings.meterFiveHourLabel();
    display.sevenDayLabel = strings.meterWeekLabel();
    display.tierText = meter.tierLabel;
    display.provider = meter.provider;
    const bool fresh = meter.fetchedAt && std::chrono::duration<double>(now - *meter.fetchedAt).count() <=
                                              AccountUsageConstants::staleAfter;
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
