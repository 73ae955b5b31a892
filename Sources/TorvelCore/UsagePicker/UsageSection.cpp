/*
 * Picks the words and meters for the settings' Usage section: account names, keys of explanatory
 * notes and the meters of one provider. Both note functions take the Claude wording from one
 * helper, so the bridge setting leads to the same note in either place.
 */
#include "TorvelCore/UsagePicker/UsageSection.h"

#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

namespace torvel::UsageSection {

std::string accountLabel(const AccountMeter& meter, const PanelStrings& strings, const Localized& localized) {
    if (meter.provider == MeterProvider::codex) return AccountUsageReader::label(meter, strings);
    // An empty e-mail counts as none and falls through to the former name. `localized` is called
    // only when that is missing too, and it must then hold a function, as calling an empty one
    // throws.
    if (meter.email && !meter.email->empty()) return *meter.email;
    if (std::optional<std::string> former = AccountUsageReader::formerName(meter, strings)) return *former;
    return localized(meter.isSignedOut ? "usage_signed_out" : "usage_unnamed_account");
}

namespace {

std::string_view claudeLimitsAbsentKey(bool bridgeOn) {
    return bridgeOn ? "usage_limits_absent_bridge_on" : "usage_limits_absent";
}

} // namespace

std::string_view limitsAbsentKey(const AccountMeter& meter, bool bridgeOn) {
    if (meter.provider == MeterProvider::codex) return "usage_codex_limits_absent";
    return claudeLimitsAbsentKey(bridgeOn);
}

// Meters being off wins over the other two flags; the bridge matters only once sessions were
// found.
std::string_view noClaudeMeterKey(bool metersOn, bool claudeSessionsFound, bool bridgeOn) {
    if (!metersOn) return "usage_meters_off";
    return claudeSessionsFound ? claudeLimitsAbsentKey(bridgeOn) : "usage_no_accounts";
}

std::vector<AccountMeter> meters(const std::vector<AccountMeter>& all, MeterProvider provider) {
    std::vector<AccountMeter> chosen;
    for (const AccountMeter& meter : all) {
        if (meter.provider == provider) chosen.push_back(meter);
    }
    return chosen;
}

} // namespace torvel::UsageSection
