#include "Torvel/Shell/AppDelegate.h"

#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Text/Text.h"

namespace torvel {

namespace {

constexpr int backgroundPriority = 0;

} // namespace

void AppDelegate::armHookRepairTimer() {
    hookRecoveryTimer = std::make_unique<QTimer>();
    // Qt's coarsest timer lets the system group this firing with other wake-ups, as the 60 s
    // tolerance asks.
    hookRecoveryTimer->setTimerType(Qt::VeryCoarseTimer);
    hookRecoveryTimer->setInterval(static_cast<int>(hookRepairIntervalSeconds * 1000));
    connect(hookRecoveryTimer.get(), &QTimer::timeout, this, &AppDelegate::hookRepairTimerFired);
    hookRecoveryTimer->start();
}

void AppDelegate::hookRepairTimerFired() {
    checkAndRepairHooks();
    outside.usageStatistics->sendIfDue();
}

void AppDelegate::observeApplicationActivation() {
    QPointer<AppDelegate> weakDelegate(this);
    activationWatch = outside.watchApplicationActivation([weakDelegate] {
        if (weakDelegate) weakDelegate->checkAndRepairHooks();
    });
}

void AppDelegate::checkAndRepairHooks() {
    const TimePoint now = outside.clock();
    // Exactly 60 s after the last pass is still too soon.
    if (secondsBetween(lastHookCheck, now) <= hookRepairMinimumSpacingSeconds) return;
    lastHookCheck = now;

    const HookInstaller installer = outside.hookInstaller;
    const Log passLog = log;
    // The delegate does not wait for the pass, nor look at it beyond the log line.
    QThreadPool::globalInstance()->start(
        [installer, passLog] {
            const std::vector<std::string> repaired = installer.verifyAndRepair(SettingsStore::defaults());
            if (!repaired.empty()) passLog.info("Auto-repaired hooks for: " + Text::join(repaired, ", "));
        },
        backgroundPriority);
}

} // namespace torvel
