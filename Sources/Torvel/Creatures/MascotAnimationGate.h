#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace torvel {

class SessionPowerSignals;

// The one place that knows whether decorative animation may run: not while the machine sleeps, the
// screen is locked or the screensaver runs, not with reduced motion, not while the panel is hidden.
// `epoch` grows each time animation may resume (on waking, on reduced motion turning off, on the
// panel showing again), so the timelines that carry it start afresh. Main thread only.
class MascotAnimationGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPanelVisible READ isPanelVisible WRITE setPanelVisible NOTIFY isPanelVisibleChanged)
    Q_PROPERTY(bool isAwake READ isAwake NOTIFY isAwakeChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(int epoch READ epoch NOTIFY epochChanged)

public:
    struct Host {
        // Sleep, lock and the screensaver; none: always awake.
        std::shared_ptr<SessionPowerSignals> power;
        // The reduced-motion answer now; its changes arrive through `setReduceMotion`.
        std::function<bool()> reduceMotionNow;
        // Calls back whenever the reduced-motion answer may have changed.
        std::function<void(std::function<void()>)> followReduceMotion;
    };

    explicit MascotAnimationGate(Host host, QObject* parent = nullptr);

    // Over the session's D-Bus signals and the app's motion preference.
    static MascotAnimationGate& shared();

    // Subscribes to the host's sources once; a second call subscribes nothing.
    void start();
    bool started() const { return startedValue; }

    bool isPanelVisible() const { return panelVisible; }
    // Written by the panel window controller; turning visible again starts a fresh epoch.
    void setPanelVisible(bool visible);
    bool isAwake() const { return awake; }
    bool reduceMotion() const { return reducedMotion; }
    // Turning it off starts a fresh epoch.
    void setReduceMotion(bool reduce);
    int epoch() const { return epochValue; }

    // The verdict a view animating under the gate reaches.
    bool allowsAnimation(bool animatesWhilePanelHidden) const {
        return (animatesWhilePanelHidden || panelVisible) && awake && !reducedMotion;
    }

Q_SIGNALS:
    void isPanelVisibleChanged();
    void isAwakeChanged();
    void reduceMotionChanged();
    void epochChanged();

private:
    void recomputeAwake();
    void advanceEpoch();

    Host host;
    bool panelVisible = true;
    bool awake = true;
    bool displayAwake = true;
    bool screenLocked = false;
    bool screenSaverRunning = false;
    bool reducedMotion = false;
    int epochValue = 0;
    bool startedValue = false;
};

} // namespace torvel
