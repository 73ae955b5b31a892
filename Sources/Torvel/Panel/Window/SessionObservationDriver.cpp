/*
 * Signals from the watched objects pass through two stages. noteChange folds those of one event
 * loop turn into a single queued call of changed, and changed either runs the handler at once or
 * leaves it to a timer at the end of the current window. The stages share the window's start time
 * and the flags of the trailing run.
 */
#include "Torvel/Panel/Window/SessionObservationDriver.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <time.h>

namespace torvel {

SessionObservationDriver::SessionObservationDriver(double coalescing, Track track, std::function<void()> onChange,
                                                   Clock clock, QObject* parent)
    : QObject(parent), track(std::move(track)), onChange(std::move(onChange)), coalescing(coalescing),
      clock(std::move(clock)) {}

void SessionObservationDriver::start() {
    if (started) return;
    started = true;
    if (track) track(*this);
}

// The returned function holds plain references, so the store and the budget must still exist when
// start() calls it.
SessionObservationDriver::Track SessionObservationDriver::panelTracking(const AppState& appState,
                                                                        const PanelHeightBudget& budget) {
    // The store keeps no usage meters yet; they join here when it does.
    return [&appState, &budget](SessionObservationDriver& driver) {
        driver.watch(&appState, &AppState::sessionsChanged);
        driver.watch(&appState, &AppState::surfaceChanged);
        driver.watch(&appState, &AppState::archiveUndoStackChanged);
        driver.watch(&budget, &PanelHeightBudget::listColumnChanged);
        driver.watch(&budget, &PanelHeightBudget::usageNaturalHeightChanged);
    };
}

SessionObservationDriver::Clock SessionObservationDriver::monotonicClock() {
    return [] {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
}

void SessionObservationDriver::noteChange() {
    if (notificationPending) return;
    notificationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the handler runs, so a change the handler itself causes queues
            // another notification instead of being swallowed.
            notificationPending = false;
            changed();
        },
        Qt::QueuedConnection);
}

void SessionObservationDriver::changed() {
    const double now = clock();
    // With a window of 0.5 s opened at 10.0, a change at 10.2 arms the timer for the remaining 0.3
    // s; one at 10.4 finds it armed and only keeps the flag set.
    if (windowOpenedAt && now - *windowOpenedAt < coalescing) {
        changedInsideWindow = true;
        if (!trailingArmed) {
            trailingArmed = true;
            armTrailingRun(coalescing - (now - *windowOpenedAt));
        }
        return;
    }
    changedInsideWindow = false;
    windowOpenedAt = now;
    if (onChange) onChange();
}

void SessionObservationDriver::armTrailingRun(double after) {
    // Rounded up so the delay is not shorter than the rest of the window: 0.2504 s becomes 251 ms.
    const auto delay = std::chrono::milliseconds(static_cast<long long>(std::ceil(std::max(after, 0.0) * 1000)));
    // The timer belongs to the driver, so a driver that is gone runs nothing.
    QTimer::singleShot(delay, Qt::PreciseTimer, this, [this] {
        trailingArmed = false;
        // A change after the window's end but ahead of this timer has already run the handler and
        // cleared the flag.
        if (!changedInsideWindow) return;
        changedInsideWindow = false;
        windowOpenedAt = clock();
        if (onChange) onChange();
    });
}

} // namespace torvel
