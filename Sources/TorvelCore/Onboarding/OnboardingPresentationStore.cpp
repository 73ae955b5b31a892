/*
 * Reads the flag and sets it in the same call, so a later claim on the same defaults is refused.
 */
#include "TorvelCore/Onboarding/OnboardingPresentationStore.h"

namespace torvel {

OnboardingPresentationStore::OnboardingPresentationStore(std::shared_ptr<UserDefaults> defaults)
    : defaults(std::move(defaults)) {}

bool OnboardingPresentationStore::claimPresentation() {
    if (defaults->boolForKey(key)) return false;
    defaults->set(true, key);
    return true;
}

} // namespace torvel
