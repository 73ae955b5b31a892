#pragma once

#include "TorvelCore/Onboarding/OnboardingInventory.h"

#include <functional>

namespace torvel {

// The first-run window as the launch sees it: one per process.
struct OnboardingWindowController {
    // The window calls it to have the store's projects watcher restarted; empty until launch sets it.
    std::function<void()> rearmUsageWatch;

    // False while the window cannot be shown; its one-time claim then waits for a later launch.
    std::function<bool()> canShow;
    std::function<void(const OnboardingInventory& inventory)> show;
    // Calls `closed` once the window has closed: at once when it is not open.
    std::function<void(std::function<void()> closed)> waitUntilClosed;

    static OnboardingWindowController& shared();
    // The real window; without a graphical application it cannot be shown.
    static OnboardingWindowController live();
    // A window that cannot be shown, for launches that must show none.
    static OnboardingWindowController standIn();
};

// The agents this computer has, for the first-run window. Reads the disk: never on the main thread.
OnboardingInventory shippedOnboardingInventory();

} // namespace torvel
