#pragma once

#include "TorvelCore/AccountUsage/AccountMeter.h"
#include "TorvelCore/AccountUsage/UsageDisplayValue.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// The hue of a used percentage: calm below 50, amber from 50 to 80, red above 80; never clamped.
namespace UsageMeterLoad {
inline constexpr std::int64_t amberAtOrAbove = 50;
inline constexpr std::int64_t redAbove = 80;
ThemeColor hue(std::int64_t usedPercentage);
} // namespace UsageMeterLoad

// What the island shows of one meter: its short name and, per window, the figure in the chosen
// frame with its bar fill and hue. Figures of a meter without a reading are withheld, never guessed.
struct AccountMeterDisplay {
    std::string label;
    std::string fiveHourLabel;
    std::string sevenDayLabel;
    // The figure followed by "%", or "—" without one.
    std::string fiveHourText;
    std::string sevenDayText;
    // 0...1; absent exactly when the text is "—".
    std::optional<double> fiveHourFill;
    std::optional<double> sevenDayFill;
    std::optional<ThemeColor> fiveHourHue;
    std::optional<ThemeColor> sevenDayHue;
    // 0.9 while the reading is fresh (at most 600 s old), 0.8 otherwise.
    double hueAlpha = 0.8;
    std::optional<std::string> tierText;
    MeterProvider provider = MeterProvider::claude;
    bool isStale = true;
    // Old figures withheld: asked for, and the meter has no reading.
    bool isWithheld = false;
    // Withheld while a reading is on its way.
    bool isAwaiting = false;

    bool operator==(const AccountMeterDisplay&) const = default;

    static AccountMeterDisplay make(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                                    UsageDisplayValue displayValue, bool withholdsOldFigures, bool awaitingReading);

    // The account's short name: a Claude account by the part of its e-mail before "@", else by
    // its key (a folder's last component, or the key's first 8 characters); a Codex account by its
    // first environment's folder, else "Codex".
    static std::string labelOf(const AccountMeter& meter);
};

} // namespace torvel
