/*
 * Offers the launch the first-run window as a set of replaceable functions. live() fills them with
 * calls to the shared OnboardingWindow, standIn() with ones that refuse to show and report the
 * window closed at once. rearmUsageWatch has to be set on the shared controller before show runs,
 * since show copies it to the window.
 */
#include "Torvel/Onboarding/OnboardingWindowController.h"

#include "Torvel/Installer/ConfigInstaller.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Onboarding/OnboardingWindow.h"
#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"
#include "TorvelCore/Onboarding/OnboardingProbe.h"

#include <QGuiApplication>

namespace torvel {

OnboardingWindowController& OnboardingWindowController::shared() {
    static auto* controller = new OnboardingWindowController(live());
    return *controller;
}

OnboardingWindowController OnboardingWindowController::live() {
    OnboardingWindowController controller;
    // A QCoreApplication alone is not enough: a console launch, or no application yet, gives
    // false.
    controller.canShow = [] { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; };
    controller.show = [](const OnboardingInventory& inventory) {
        OnboardingWindow& window = OnboardingWindow::shared();
        // Must come before window.show(), which builds the card's actions with a copy of it.
        // live() only stores this lambda, so the shared() call here does not re-enter the making
        // of the static.
        window.rearmUsageWatch = shared().rearmUsageWatch;
        const InstallerHost host = HookInstaller::appHost();
        // One directory is enough: with two live ones and a status line in just the first, this is
        // true.
        const bool missingStatusLine =
            !ConfigInstaller::dirsWithoutStatusLine(ClaudeConfigPaths::allLiveConfigDirs(), host).empty();
        window.show(inventory,
                    OnboardingProbe::usageBridgeRow(inventory, host.defaults->boolForKey(UsageBridgeConsent::enabledKey),
                                                    missingStatusLine));
    };
    controller.waitUntilClosed = [](std::function<void()> closed) { OnboardingWindow::shared().waitUntilClosed(std::move(closed)); };
    return controller;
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

OnboardingInventory shippedOnboardingInventory() {
    return OnboardingProbe::inventory(HookInstaller::appHost(), ConfigInstaller::customCLIs());
}

} // namespace torvel
