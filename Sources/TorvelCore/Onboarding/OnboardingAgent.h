#pragma once

#include <string>

namespace torvel {

// One agent the first-run window lists.
struct OnboardingAgent {
    std::string source = "";  // the agent's source identifier ("claude", "codex", ...)
    std::string name = "";    // the display name
    bool detected = false;    // found on this machine
    bool enabled = false;     // the app's hooks for it are switched on
    bool connected = false;   // its hook entries are in place

    bool operator==(const OnboardingAgent&) const = default;
};

} // namespace torvel
