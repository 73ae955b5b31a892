/*
 * Turns a pointer resting on the link into a triggered signal through a single-shot timer, whose
 * running state is itself the armed value, so the paths that start or stop it announce
 * armedChanged.
 */
#include "Torvel/List/SessionsExpandLinkHover.h"

namespace torvel {

SessionsExpandLinkHover::SessionsExpandLinkHover(QObject* parent) : QObject(parent) {
    timer.setSingleShot(true);
    timer.setInterval(dwell);
    // The single-shot timer has already stopped here, so armed reads false for whoever hears the
    // first signal.
    connect(&timer, &QTimer::timeout, this, [this] {
        Q_EMIT armedChanged();
        Q_EMIT triggered();
    });
}

void SessionsExpandLinkHover::setDwellMilliseconds(int milliseconds) {
    if (milliseconds == timer.interval()) return;
    timer.setInterval(milliseconds);
    Q_EMIT dwellChanged();
}

void SessionsExpandLinkHover::pointerInside(bool inside) {
    if (inside != hoveringValue) {
        hoveringValue = inside;
        Q_EMIT hoveringChanged();
    }
    const bool wasArmed = timer.isActive();
    timer.stop();
    if (inside) timer.start();
    // Entering again while armed restarts the wait, so the signal goes out although armed was true
    // before and after.
    if (wasArmed != timer.isActive() || inside) Q_EMIT armedChanged();
}

void SessionsExpandLinkHover::linkGone() {
    const bool wasArmed = timer.isActive();
    timer.stop();
    if (hoveringValue) {
        hoveringValue = false;
        Q_EMIT hoveringChanged();
    }
    if (wasArmed) Q_EMIT armedChanged();
}

} // namespace torvel
