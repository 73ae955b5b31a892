/*
 * Starts the background readings and brings their results home. Surface, page and timer events
 * call the two refresh methods, which ask the schedule for leave, copy their inputs on the main
 * thread and hand the work to the pool. The result returns to landScan or landLimits, which pass
 * it to landUsageFold and report the landing to the schedule. afterLanding then runs an owed
 * refresh or offers the next idle environment its ask.
 */
#include "Torvel/Usage/UsageState.h"

#include "Torvel/Usage/Codex/CodexHomeReader.h"
#include "Torvel/Usage/SessionAccounts.h"
#include "Torvel/Usage/SystemClaudeUsageAsk.h"
#include "Torvel/Usage/UsageStateHost.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Process/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

namespace {

// read runs on a pool thread and must not touch the owner; land runs on the application's thread,
// and only if the owner still exists.
template <typename Land>
void runInBackground(UsageState* owner, std::function<UsageReadingTask::Result()> read, Land land) {
    QPointer<UsageState> self(owner);
    QThreadPool::globalInstance()->start([self, read = std::move(read), land = std::move(land)] {
        UsageReadingTask::Result result = read();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, land, result = std::move(result)]() mutable {
                if (self) land(*self, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace

bool UsageState::usageAskVisible() const {
    if (!host.surfaceCollapsed()) return true;
    // With the surface collapsed, an open page counts only while the app is active; if no activity
    // check is installed, it counts as inactive.
    return pageVisible && usageAskAppIsActive && usageAskAppIsActive();
}

void UsageState::setReadingPending(bool pending) {
    if (pending == readingPending) return;
    readingPending = pending;
    Q_EMIT usageReadingPendingChanged();
}

void UsageState::surfaceChanged() {
    if (!host.surfaceCollapsed()) {
        // The scan gets the first chance. If it starts, the limits refresh after it is refused,
        // since the scan reads the limits too.
        refreshClaudeUsageIfStale();
        refreshLimitsIfDue(false);
    }
    updateLimitsTimer();
    // Evaluated last, so it includes a reading that was started just above.
    setReadingPending(!host.surfaceCollapsed() && (schedule.scanInFlight() || schedule.limitsRefreshInFlight()));
}

void UsageState::setUsagePageVisible(bool visible) {
    if (visible == pageVisible) return;
    pageVisible = visible;
    updateLimitsTimer();
    if (visible) refreshLimitsIfDue(false);
}

void UsageState::updateLimitsTimer() {
    // The timer lives as long as either view is open, even if the app is inactive; the schedule
    // then turns its ticks down.
    if (host.surfaceCollapsed() && !pageVisible) {
        limitsTimer.reset();
        return;
    }
    // A running timer is left alone, so repeated events do not keep pushing back the next tick.
    if (limitsTimer) return;
    limitsTimer = std::make_unique<QTimer>();
    limitsTimer->setInterval(30'000);
    // A little slack lets the system batch the wake-ups.
    limitsTimer->setTimerType(Qt::CoarseTimer);
    connect(limitsTimer.get(), &QTimer::timeout, this, [this] { refreshLimitsIfDue(false); });
    limitsTimer->start();
}

UsageReadingTask::Inputs UsageState::readingInputs() const {
    // One snapshot feeds all four maps, so they agree on the session keys.
    const Sessions sessions = usageFoldSessions();
    UsageReadingTask::Inputs inputs;
    inputs.previous = lastSignals;
    inputs.sessionAccounts = sessionAccountMap(sessions);
    inputs.sessionAccountsLatest = sessionAccountLatestMap(sessions);
    inputs.accountEmails = accountEmailMap(sessions);
    inputs.sessionActivity = sessionActivityMap(sessions);
    inputs.traffic = claudeTrafficMachineOverride;
    inputs.nameStore = nameStore();
    inputs.homeDir = host.homeDir();
    inputs.liveDirs = liveConfigDirs ? liveConfigDirs : [] { return ClaudeConfigPaths::allLiveConfigDirs(); };
    inputs.codexSignals = codexSignals ? codexSignals : [](TimePoint now) { return CodexHomeReader::shared().signals(now); };
    inputs.trafficMachine = [homeDir = inputs.homeDir] {
        return SystemClaudeUsageAsk::trafficMachine(ProcessEnvironment::current(), homeDir);
    };
    // Reads the preference when called and not now, so a switch made during the reading is
    // noticed.
    inputs.namesEnabled = [defaults = selectionStore.defaults] {
        return defaults->objectForKey("showUsageStats") ? defaults->boolForKey("showUsageStats") : true;
    };
    return inputs;
}

void UsageState::refreshClaudeUsageIfStale() {
    // A true result already marks the scan as running, so a reading has to follow, or no landing
    // would clear the mark.
    if (!schedule.startScan(showsUsage(), WallClock::now(), usageAskBook.codexRereadOwed)) return;
    UsageReadingTask::Inputs inputs = readingInputs();
    // Only the full scan needs the file caches; landScan puts the updated ones back.
    inputs.caches = usageFileCaches;
    runInBackground(
        this, [inputs = std::move(inputs)] { return UsageReadingTask::fullScan(inputs); },
        [](UsageState& self, UsageReadingTask::Result result) { self.landScan(std::move(result)); });
}

void UsageState::refreshLimitsIfDue(bool force) {
    const std::optional<UsageRefreshSchedule::LimitsStart> started =
        schedule.startLimits(force, showsUsage(), usageAskVisible(), limitsClock(), usageAskBook.codexRereadOwed);
    if (!started) return;
    UsageReadingTask::Inputs inputs = readingInputs();
    inputs.rereadCodex = started->rereadCodex;
    // A limits refresh does not read transcripts, so it reuses the token figures of the last scan.
    inputs.tokens = lastTokenSnapshots;
    runInBackground(
        this, [inputs = std::move(inputs)] { return UsageReadingTask::limitsRefresh(inputs); },
        [started = *started](UsageState& self, UsageReadingTask::Result result) {
            self.landLimits(std::move(result), started);
        });
}

void UsageState::landScan(UsageReadingTask::Result result) {
    // Moves the generation first, so a limits refresh that started earlier is recognized as
    // overtaken when it lands.
    schedule.advanceGeneration();
    landUsageFold(result.fold, result.signals);
    const UsageRefreshSchedule::Then then = schedule.landScan(WallClock::now(), limitsClock());
    // Moved only after the fold has used them, and before afterLanding, because the next ask
    // chooses from these signals.
    lastSignals = std::move(result.signals);
    usageFileCaches = std::move(result.caches);
    lastTokenSnapshots = std::move(result.tokens);
    setReadingPending(false);
    afterLanding(then);
}

void UsageState::landLimits(UsageReadingTask::Result result, UsageRefreshSchedule::LimitsStart started) {
    // Must be read before the generation advances, or this landing would overtake itself.
    const bool fresh = schedule.limitsLandingIsFresh(started);
    if (fresh) {
        schedule.advanceGeneration();
        landUsageFold(result.fold, result.signals);
        lastSignals = std::move(result.signals);
    }
    // Reported for a stale landing too, since the schedule must learn that the refresh has ended.
    const UsageRefreshSchedule::Then then =
        schedule.landLimits(started, fresh, limitsClock(), usageAskBook.codexRereadOwed);
    // A scan still running keeps the pending mark, which its own landing clears.
    if (!schedule.scanInFlight()) setReadingPending(false);
    afterLanding(then);
}

void UsageState::afterLanding(UsageRefreshSchedule::Then then) {
    switch (then) {
    case UsageRefreshSchedule::Then::waitForScan: return;
    case UsageRefreshSchedule::Then::forcedRefresh:
        refreshLimitsIfDue(true);
        // If the forced refresh started, its landing will offer the ask; if it did not, the ask is
        // offered now.
        if (schedule.limitsRefreshInFlight()) return;
        break;
    case UsageRefreshSchedule::Then::askNext: break;
    }
    askNextIdleEnvironmentIfDue();
}

} // namespace torvel
