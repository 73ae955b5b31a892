#pragma once

#include "TorvelCore/AccountUsage/Display/UsageResetFormatter.h"
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/AccountUsage/Display/UsageWindowKind.h"
#include "TorvelCore/AccountUsage/Model/RateWindow.h"
#include "TorvelCore/AccountUsage/Model/UsageDisplayValue.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One rate window as the panel shows it: its figures in the chosen frame, its bar, its labels,
// when it resets, and its tooltip and spoken sentences.
struct UsageWindowDisplay {
    UsageWindowKind kind = UsageWindowKind::fiveHour;
    // The used percentage as read; absent without a live figure.
    std::optional<std::int64_t> rawPercentage;
    // Used in the `used` frame, left in the `remaining` frame.
    std::optional<std::int64_t> shownPercentage;
    std::string percentageText;
    std::string compactText;
    // 0...1.
    std::optional<double> fill;
    std::optional<ThemeColor> hue;
    bool isHigh = false;    // above 89 % used
    bool isHot = false;     // above 80 % used
    bool hotTrack = false;  // framed as left and above 80 % used
    std::string panelLabel;
    std::string settingsLabel;
    std::string resetLabel;
    std::string help;
    std::string spoken;
    bool isIdle = false;
    bool framesRemaining = false;
    // The opposite figure: what is left when framed as used, what is used when framed as left.
    std::optional<std::string> otherFigureText;
    // Concise time until the reset.
    std::optional<std::string> remainingText;
    std::string fullName;

    bool operator==(const UsageWindowDisplay&) const = default;

    bool isAvailable() const { return rawPercentage.has_value(); }
    // The figure within "<−99%" and ">999%", for narrow places.
    std::string boundedText() const;
    // The opacity of a hot track: faint behind a fill, stronger where nothing is left.
    std::optional<double> hotTrackAlpha() const;

    // A window that is absent or not live gives the display of no reading.
    static UsageWindowDisplay derive(const std::optional<RateWindow>& window, UsageWindowKind kind, TimePoint now,
                                     UsageResetFormatter& formatter, const PanelStrings& strings,
                                     UsageDisplayValue frame);
    // The same with a formatter made for this one call.
    static UsageWindowDisplay derive(const std::optional<RateWindow>& window, UsageWindowKind kind, TimePoint now,
                                     const UsageTimeContext& context, const PanelStrings& strings,
                                     UsageDisplayValue frame);
    // A window with a reading that has not been used since it reset.
    static UsageWindowDisplay idle(UsageWindowKind kind, const PanelStrings& strings, UsageDisplayValue frame);
    // The plan has no limit of this kind.
    static UsageWindowDisplay noLimit(UsageWindowKind kind, const PanelStrings& strings, UsageDisplayValue frame);
    // No figure shown: `everRead`, the account had a reading before; `quiet`, one is on its way.
    static UsageWindowDisplay withheld(UsageWindowKind kind, bool everRead, const PanelStrings& strings, bool quiet,
                                       UsageDisplayValue frame);
};

} // namespace torvel
