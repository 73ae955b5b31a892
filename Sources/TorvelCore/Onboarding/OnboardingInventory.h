#pragma once

#include "TorvelCore/Onboarding/OnboardingAgent.h"

#include <optional>
#include <vector>

namespace torvel {

// What the first-run window lists, in the order the probe found the agents.
struct OnboardingInventory {
    std::vector<OnboardingAgent> agents = {};

    // Detected, enabled and connected agents other than Codex, which has a row of its own.
    std::vector<OnboardingAgent> connectedAgents() const;
    // The first detected "codex" agent; one that was not detected counts as absent.
    std::optional<OnboardingAgent> codex() const;

    bool operator==(const OnboardingInventory&) const = default;
};

} // namespace torvel
