#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace torvel {

class AppState;
class PanelHeightBudget;

// Turns bursts of changes of the values the panel window depends on into at most two runs of its
// handler per coalescing window: one at the first change of a quiet period, and one trailing run at
// the end of the window if anything changed meanwhile. The tracked values are change signals,
// connected once when the driver starts. Main thread only; destroying the driver ends its work,
// including a pending trailing run.
class SessionObservationDriver : public QObject {
    Q_OBJECT

public:
    // Connects the tracked values' change signals through `watch`.
    using Track = std::function<void(SessionObservationDriver& driver)>;
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    // Registers and runs nothing until `start()`.
    SessionObservationDriver(double coalescing, Track track, std::function<void()> onChange,
                             Clock clock = monotonicClock(), QObject* parent = nullptr);

    // Connects the tracked values once; a second start does nothing. Never runs the handler.
    void start();

    // Called by `Track`: a change signal of a tracked value.
    template <typename Sender, typename Signal>
    void watch(const Sender* sender, Signal signal) {
        QObject::connect(sender, signal, this, &SessionObservationDriver::noteChange);
    }

    // What the panel window watches: the store's cards and surface and the budget's measurements.
    static Track panelTracking(const AppState& appState, const PanelHeightBudget& budget);

    // Counts on through system sleep, so a window never outlives a suspend.
    static Clock monotonicClock();

private:
    void noteChange();
    void changed();
    void armTrailingRun(double after);

    Track track;
    std::function<void()> onChange;
    double coalescing = 0;
    Clock clock;
    bool started = false;
    // Changes of one turn of the event loop are one notification, as one tracking registration is.
    bool notificationPending = false;
    std::optional<double> windowOpenedAt;
    bool changedInsideWindow = false;
    bool trailingArmed = false;
};

} // namespace torvel
