#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <memory>
#include <string_view>

namespace torvel {

// The one-time claim on the first-run window, kept in the user defaults.
class OnboardingPresentationStore {
public:
    // Absent reads as false; once true it stays true.
    static constexpr std::string_view key = "onboarding_v11_seen";

    explicit OnboardingPresentationStore(std::shared_ptr<UserDefaults> defaults);

    // True once: the caller shows the window now. Claimed before the window opens, so a crash
    // or quit while it is up never brings it back.
    bool claimPresentation();

private:
    std::shared_ptr<UserDefaults> defaults;
};

} // namespace torvel
