#include "OnboardingProbe.h"

#include "StandInLog.h"

namespace torvel {

OnboardingProbe OnboardingProbe::standIn() {
    OnboardingProbe probe;
    probe.shipped = [] {
        logStandInOnce("onboarding probe");
        return OnboardingInventory();
    };
    return probe;
}

} // namespace torvel
