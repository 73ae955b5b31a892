/*
 * Implements the hover clock on Qt timers: one restartable single-shot timer for the gate's
 * pending step, and independent one-off shots for the rest. Callbacks need a running event loop in
 * the thread that made the clock.
 */
#include "Torvel/Panel/Island/NotchHoverClock.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace torvel {

namespace {

// Negative waits become 0, which fires on the next pass of the event loop; 0.15 seconds gives 150.
int milliseconds(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * 1000))); }

class MainLoopHoverClock final : public NotchHoverClock {
public:
    MainLoopHoverClock() {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
    }

    TimePoint now() const override { return WallClock::now(); }

    void arm(double seconds, std::function<void()> action) override {
        // The old action must be disconnected first, or both would run at the next timeout.
        cancel();
        connection = QObject::connect(&timer, &QTimer::timeout, &context, std::move(action));
        timer.start(milliseconds(seconds));
    }

    void cancel() override {
        timer.stop();
        QObject::disconnect(connection);
    }

    bool armed() const override { return timer.isActive(); }

    void later(double seconds, std::function<void()> action) override {
        // Not reached by cancel; only destroying the context drops it.
        QTimer::singleShot(milliseconds(seconds), &context, std::move(action));
    }

private:
    // Declared first, destroyed last: pending steps are dropped with it.
    QObject context;
    QTimer timer;
    QMetaObject::Connection connection;
};

} // namespace

std::unique_ptr<NotchHoverClock> NotchHoverClock::mainLoop() { return std::make_unique<MainLoopHoverClock>(); }

} // namespace torvel
