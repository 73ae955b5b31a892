/*
 * Maps elapsed time to progress and reports how long a motion lasts, choosing by kind between the
 * spring's own formulas and a delayed, scaled Bezier curve.
 */
#include "Torvel/Panel/Motion/NotchCurve.h"

namespace torvel {

double NotchCurve::progress(double elapsed) const {
    switch (kind) {
    case Kind::spring: return spring.value(elapsed);
    case Kind::unitCurve: return curve.progress(elapsed);
    case Kind::easeOut:
    case Kind::easeInOut:
    case Kind::timingCurve: {
        const double running = elapsed - delay;
        if (running <= 0) return 0;
        if (duration <= 0 || running >= duration) return 1;
        // With delay 0.04 and duration 0.16, elapsed 0.12 samples the curve at 0.5.
        return curve.progress(running / duration);
    }
    }
    return 1;
}

double NotchCurve::totalDuration() const {
    switch (kind) {
    case Kind::spring: return spring.settleTime();
    case Kind::unitCurve: return 1;
    case Kind::easeOut:
    case Kind::easeInOut:
    case Kind::timingCurve: return delay + duration;
    }
    return 0;
}

} // namespace torvel
