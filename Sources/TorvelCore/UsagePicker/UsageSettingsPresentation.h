#pragma once

#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Model/ClaudeUsageTotals.h"
#include "TorvelCore/AccountUsage/Model/UsageDisplayValue.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What one account's rows in the Usage settings show: its windows that have a reading, whether its
// tokens were counted, and the notes on its age, its sign-in and its usage checks.
struct UsageSettingsPresentation {
    // Five-hour first, then weekly; only windows with a known percentage.
    std::vector<UsageWindowDisplay> windows;
    bool showsTokens = false;
    std::optional<std::string> ageCaption;
    std::optional<std::string> signInCaption;
    std::optional<std::string> checksOffCaption;

    bool operator==(const UsageSettingsPresentation&) const = default;

    static UsageSettingsPresentation make(const AccountMeter& meter, TimePoint now, const PanelStrings& strings,
                                          const UsageTimeContext& context, UsageDisplayValue frame);

    // "1.5K / 2K": the input and output counts, each shortened.
    static std::string tokenText(const ClaudeUsageTotals& totals);
};

} // namespace torvel
