/*
 * Reduces an account's meter to what its settings rows need. The shared meter display is built
 * first and supplies the windows, the sign-in note and the note on switched-off checks; the token
 * flag and the age note come straight from the meter.
 */
#include "TorvelCore/UsagePicker/UsageSettingsPresentation.h"

#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"

#include <chrono>

namespace torvel {

namespace {

// A reading younger than this needs no note on its age.
constexpr std::chrono::seconds ageNotedAfter{600};

} // namespace

UsageSettingsPresentation UsageSettingsPresentation::make(const AccountMeter& meter, TimePoint now,
                                                          const PanelStrings& strings, const UsageTimeContext& context,
                                                          UsageDisplayValue frame) {
    const AccountMeterDisplay display = AccountMeterDisplay::make(meter, now, strings, frame, false, false, context);
    UsageSettingsPresentation result;
    // The order of this list is the order of the rows. A window without a raw percentage is
    // skipped, so an account with only a weekly reading gets one row.
    for (const UsageWindowDisplay* window : {&display.fiveHourWindow, &display.weekWindow}) {
        if (window->rawPercentage) result.windows.push_back(*window);
    }
    result.showsTokens = meter.tokensCounted;
    // No caption for a meter never read, nor at exactly 600 seconds; from 601 on the age is noted.
    if (meter.fetchedAt && now - *meter.fetchedAt > ageNotedAfter) {
        result.ageCaption = strings.meterDataAsOf(AccountUsageParser::ageString(*meter.fetchedAt, now, strings));
    }
    result.signInCaption = display.signInText;
    result.checksOffCaption = display.checksOffText;
    return result;
}

std::string UsageSettingsPresentation::tokenText(const ClaudeUsageTotals& totals) {
    return ClaudeUsageScanner::formatTokens(totals.inputTokens) + " / " +
           ClaudeUsageScanner::formatTokens(totals.outputTokens);
}

} // namespace torvel
