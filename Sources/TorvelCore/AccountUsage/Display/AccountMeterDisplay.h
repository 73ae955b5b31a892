#pragma once

#include "TorvelCore/AccountUsage/Display/UsageMeterLoad.h"
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Model/UsageDisplayValue.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Everything the app shows and speaks of one account's usage, built in one pass. The short figures
// come from the window displays as stored, so a window that has reset reads as unused and withheld
// figures are never guessed.
struct AccountMeterDisplay {
    std::string label;
    std::string fiveHourLabel;
    std::string sevenDayLabel;
    // The figure followed by "%", or "—" where the window display has none.
    std::string fiveHourText;
    std::string sevenDayText;
    // 0...1; absent exactly when the text is "—".
    std::optional<double> fiveHourFill;
    std::optional<double> sevenDayFill;
    std::optional<ThemeColor> fiveHourHue;
    std::optional<ThemeColor> sevenDayHue;
    // 0.9 while the reading is fresh (at most 600 s old), 0.8 otherwise.
    double hueAlpha = 0.8;
    bool fiveHourHot = false;
    bool sevenDayHot = false;
    std::optional<std::string> tierText;
    MeterProvider provider = MeterProvider::claude;
    // The hourly output tokens as bars, when any hour counted some; else empty.
    std::string activityText;
    // The hint at the end of a row: "no signal" without windows, else the time to the weekly
    // reset while it lies ahead, else empty.
    std::string trailingText;
    bool isStale = true;
    // Old figures withheld: asked for, and the meter has no reading.
    bool isWithheld = false;
    // Withheld while a reading is on its way.
    bool isAwaiting = false;
    // The hover text, with the sentences of the windows as the reading has them.
    std::string tooltip;
    UsageWindowDisplay fiveHourWindow;
    UsageWindowDisplay weekWindow;
    // Present once the reading is more than 600 s old.
    std::optional<std::string> visibleAgeText;
    // The hover text's lines with the stored windows' spoken sentences.
    std::string spoken;
    // Why the meter has no windows; absent when it has them.
    std::optional<std::string> absenceText;
    // The last 12 hourly counts, each within 0...1,000,000,000.
    std::vector<std::int64_t> activityBuckets;
    bool showsActivity = false;
    std::optional<std::string> activitySpoken;
    std::optional<std::string> staleAgeText;
    // A footer row's short spoken text: the name, the notes, then each window's sentence.
    std::string rowSpoken;
    std::optional<std::string> signInText;
    std::optional<std::string> checksOffText;
    // The account is named after a former folder.
    bool nameWraps = false;

    bool operator==(const AccountMeterDisplay&) const = default;

    // `timeContext` writes reset times; without one, the wording's locale, the process's own zone
    // and the 24-hour clock.
    static AccountMeterDisplay make(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                                    UsageDisplayValue displayValue, bool withholdsOldFigures, bool awaitingReading,
                                    const std::optional<UsageTimeContext>& timeContext = std::nullopt);

    // Red stays strong on a stale reading: a limit reached is worth seeing however old.
    double hueAlphaFor(const std::optional<ThemeColor>& hue) const;

    // The not-signed-in note, for a Claude meter signed in nowhere that has no reading.
    static std::optional<std::string> signIn(const AccountMeter& meter, const PanelStrings& strings);
    // "Usage checks off in this folder" for a Claude meter whose checks are off, without the
    // sign-in note, while its reading is not fresh.
    static std::optional<std::string> checksOff(const AccountMeter& meter, TimePoint now, const PanelStrings& strings);
    // A Claude meter signed in nowhere that still holds a reading: the user may forget it.
    static bool forgettable(const AccountMeter& meter);

    // One glyph of "▁▂▃▄▅▆▇█" per value, scaled to the largest; 0 and below are the lowest.
    static std::string sparklineText(const std::vector<std::int64_t>& values);
};

} // namespace torvel
