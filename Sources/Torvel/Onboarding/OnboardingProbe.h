#pragma once

#include "TorvelCore/Onboarding/OnboardingInventory.h"

#include <functional>

namespace torvel {

// Finds the agents the first-run window lists. Reads the disk: never on the main thread.
struct OnboardingProbe {
    std::function<OnboardingInventory()> shipped;

    // Until the probe exists it finds no agent.
    static OnboardingProbe standIn();
};

} // namespace torvel
