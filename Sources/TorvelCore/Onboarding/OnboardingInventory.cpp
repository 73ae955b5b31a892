/*
 * Filters the probed agents into the two groups the window shows separately, returning copies and
 * keeping the probe's order.
 */
#include "TorvelCore/Onboarding/OnboardingInventory.h"

#include <string_view>

namespace torvel {

namespace {
constexpr std::string_view codexSource = "codex";
}

std::vector<OnboardingAgent> OnboardingInventory::connectedAgents() const {
    std::vector<OnboardingAgent> connected;
    for (const OnboardingAgent& agent : agents) {
        // All three flags are needed: an agent with its hooks in place but switched off is left
        // out.
        if (agent.source != codexSource && agent.detected && agent.enabled && agent.connected) {
            connected.push_back(agent);
        }
    }
    return connected;
}

std::optional<OnboardingAgent> OnboardingInventory::codex() const {
    for (const OnboardingAgent& agent : agents) {
        if (agent.source == codexSource && agent.detected) return agent;
    }
    return std::nullopt;
}

} // namespace torvel
