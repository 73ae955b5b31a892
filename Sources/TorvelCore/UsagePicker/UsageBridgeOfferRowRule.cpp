/*
 * Allows the invitation only when the flags agree and no Claude limit shows; the flags are tested
 * first, so the meters are scanned only when those pass.
 */
#include "TorvelCore/UsagePicker/UsageBridgeOfferRowRule.h"

#include <algorithm>

namespace torvel::UsageBridgeOfferRowRule {

bool claudeLimitsShow(const std::vector<AccountMeter>& meters) {
    return std::any_of(meters.begin(), meters.end(), [](const AccountMeter& meter) {
        // Windows that hold neither limit do not count as showing.
        return meter.provider == MeterProvider::claude && meter.windows &&
               (meter.windows->fiveHour || meter.windows->sevenDay);
    });
}

bool isShown(const Facts& facts, const std::vector<AccountMeter>& meters) {
    return facts.metersOn && facts.claudeCodeOn && !facts.bridgeOn && !facts.dealtWith && !claudeLimitsShow(meters);
}

} // namespace torvel::UsageBridgeOfferRowRule
