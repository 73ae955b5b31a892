#pragma once

#include "TorvelCore/AccountUsage/Model/AccountMeter.h"

#include <vector>

// When the session list's footer invites the user to read Claude Code's limits through the usage
// bridge.
namespace torvel::UsageBridgeOfferRowRule {

struct Facts {
    bool metersOn = true;
    bool bridgeOn = false;
    // Either of the row's buttons, or any consent, has answered it.
    bool dealtWith = false;
    bool claudeCodeOn = true;
};

// A Claude account's meter holds a five-hour or weekly window: its limits show already.
bool claudeLimitsShow(const std::vector<AccountMeter>& meters);

// Meters and Claude Code on, the bridge off, the invitation not dealt with, and no Claude limits
// showing without it.
bool isShown(const Facts& facts, const std::vector<AccountMeter>& meters);

} // namespace torvel::UsageBridgeOfferRowRule
