#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/Panel/PanelStrings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the settings' Usage section that its views only draw.
namespace torvel::UsageSection {

// The app's text of an L10n key in the current language.
using Localized = std::function<std::string(std::string_view key)>;

// Codex: the readers' label. Claude: the e-mail, else a former folder's name, else "Signed out"
// or "Unnamed config" from `localized`.
std::string accountLabel(const AccountMeter& meter, const PanelStrings& strings, const Localized& localized);

// The L10n key of the note an account without any window reading shows.
std::string_view limitsAbsentKey(const AccountMeter& meter, bool bridgeOn);

// The L10n key of the note that stands where there is no Claude meter: the meters are off; or
// Claude sessions are on the panel but none has given a reading yet (the note of a Claude account
// without readings); or none was found at all.
std::string_view noClaudeMeterKey(bool metersOn, bool claudeSessionsFound, bool bridgeOn);

// The meters of one provider, in the store's order.
std::vector<AccountMeter> meters(const std::vector<AccountMeter>& all, MeterProvider provider);

} // namespace torvel::UsageSection
