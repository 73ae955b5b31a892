#include "Torvel/Creatures/MascotAnimationGate.h"

#include "Torvel/Platform/MotionPreference.h"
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
    setReduceMotion(MotionPreference::shared().reduceMotion());
    connect(&MotionPreference::shared(), &MotionPreference::reduceMotionChanged, this,
            [this] { setReduceMotion(MotionPreference::shared().reduceMotion()); });
    // Until the sleep and lock sources are wired, only the panel's visibility and reduced motion
    // pause the creatures.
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
