#include "Torvel/Creatures/MascotAnimationGate.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

MascotAnimationGate::MascotAnimationGate(QObject* parent) : QObject(parent) {}

MascotAnimationGate& MascotAnimationGate::shared() {
    static auto* gate = new MascotAnimationGate;
    return *gate;
}

void MascotAnimationGate::start() {
    if (started) return;
    started = true;
    // Until the sleep, lock and reduced-motion sources are wired, the gate keeps animating and
    // only the panel's visibility pauses it.
    logStandInOnce("animation gate's sleep and lock sources");
}

void MascotAnimationGate::setPanelVisible(bool visible) {
    if (panelVisible == visible) return;
    panelVisible = visible;
    Q_EMIT isPanelVisibleChanged();
    if (visible) advanceEpoch();
}

void MascotAnimationGate::setAwake(bool isAwake) {
    if (awake == isAwake) return;
    awake = isAwake;
    Q_EMIT isAwakeChanged();
    if (isAwake) advanceEpoch();
}

void MascotAnimationGate::setReduceMotion(bool reduce) {
    if (reducedMotion == reduce) return;
    reducedMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void MascotAnimationGate::advanceEpoch() {
    ++epochValue;
    Q_EMIT epochChanged();
}

} // namespace torvel
