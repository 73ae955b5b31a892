#pragma once

#include "TorvelCore/Onboarding/OnboardingAgent.h"

namespace torvel {

// The Codex row as read back after the switch was stored.
struct OnboardingCodexUpdate {
    OnboardingAgent agent = {};
    bool succeeded = false;  // the installer reported success

    bool operator==(const OnboardingCodexUpdate&) const = default;
};

} // namespace torvel
