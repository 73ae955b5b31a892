#include "Torvel/Onboarding/OnboardingProbe.h"

#include "Torvel/Shell/StandInLog.h"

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
