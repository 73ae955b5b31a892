#include "Torvel/Onboarding/OnboardingWindowController.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

OnboardingWindowController& OnboardingWindowController::shared() {
    static auto* controller = new OnboardingWindowController(standIn());
    return *controller;
}

OnboardingWindowController OnboardingWindowController::standIn() {
    OnboardingWindowController controller;
    controller.canShow = [] {
        logStandInOnce("onboarding window");
        return false;
    };
    controller.show = [](const OnboardingInventory&) { logStandInOnce("onboarding window"); };
    controller.waitUntilClosed = [](std::function<void()> closed) { closed(); };
    return controller;
}

} // namespace torvel
