/*
 * Folds sleep, lock, screensaver, reduced motion and panel visibility into the state that decides
 * whether animation may run. Sources report through callbacks once start has subscribed; each
 * setter ignores an unchanged value, and otherwise stores, signals, and advances the epoch only
 * when the change is toward animating. Changes to the power flags all pass through one
 * recomputation.
 */
#include "Torvel/Creatures/MascotAnimationGate.h"

#include "Torvel/Platform/DBusSessionPowerSignals.h"
#include "Torvel/Platform/MotionPreference.h"

#include <QPointer>

namespace torvel {

// Reads the preference at once, so the verdict already honours reduced motion before start is
// called.
MascotAnimationGate::MascotAnimationGate(Host given, QObject* parent) : QObject(parent), host(std::move(given)) {
    if (host.reduceMotionNow) reducedMotion = host.reduceMotionNow();
}

MascotAnimationGate& MascotAnimationGate::shared() {
    static auto* gate = new MascotAnimationGate(Host{
        .power = std::make_shared<DBusSessionPowerSignals>(),
        .reduceMotionNow = [] { return MotionPreference::shared().reduceMotion(); },
        .followReduceMotion =
            [](std::function<void()> changed) {
                QObject::connect(&MotionPreference::shared(), &MotionPreference::reduceMotionChanged, &MotionPreference::shared(),
                                 std::move(changed));
            },
    });
    return *gate;
}

void MascotAnimationGate::start() {
    if (startedValue) return;
    startedValue = true;
    // The handlers may outlive the gate, so they hold a weak pointer and do nothing once it is
    // gone.
    const QPointer<MascotAnimationGate> self(this);
    const auto weakly = [self](auto change) {
        return [self, change](bool value) {
            if (self) change(*self, value);
        };
    };
    if (host.power) {
        host.power->start(SessionPowerSignals::Handlers{
            .sleeping = weakly([](MascotAnimationGate& gate, bool asleep) {
                gate.displayAwake = !asleep;
                gate.recomputeAwake();
            }),
            .locked = weakly([](MascotAnimationGate& gate, bool locked) {
                gate.screenLocked = locked;
                gate.recomputeAwake();
            }),
            .screenSaver = weakly([](MascotAnimationGate& gate, bool running) {
                gate.screenSaverRunning = running;
                gate.recomputeAwake();
            }),
        });
    }
    if (host.followReduceMotion && host.reduceMotionNow) {
        host.followReduceMotion([self] {
            if (self) self->setReduceMotion(self->host.reduceMotionNow());
        });
        // Asked again after subscribing, so a change between construction and this point isn't
        // missed.
        setReduceMotion(host.reduceMotionNow());
    }
}

void MascotAnimationGate::recomputeAwake() {
    // The three flags are kept apart because their causes overlap: if the machine wakes while
    // still locked, this stays false until the unlock arrives, and the epoch moves once rather
    // than twice.
    const bool now = displayAwake && !screenLocked && !screenSaverRunning;
    if (now == awake) return;
    awake = now;
    Q_EMIT isAwakeChanged();
    // Comes after the new state is stored and announced, so a listener to the epoch already reads
    // the gate as awake.
    if (awake) advanceEpoch();
}

void MascotAnimationGate::setPanelVisible(bool visible) {
    if (panelVisible == visible) return;
    panelVisible = visible;
    Q_EMIT isPanelVisibleChanged();
    if (visible) advanceEpoch();
}

void MascotAnimationGate::setReduceMotion(bool reduce) {
    if (reducedMotion == reduce) return;
    reducedMotion = reduce;
    Q_EMIT reduceMotionChanged();
    // Switching reduced motion on stops animation and needs no fresh epoch.
    if (!reduce) advanceEpoch();
}

void MascotAnimationGate::advanceEpoch() {
    ++epochValue;
    Q_EMIT epochChanged();
}

} // namespace torvel
