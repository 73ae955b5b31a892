#include "Torvel/Panel/Island/TypingCaretPulse.h"

#include "Torvel/Panel/Motion/NotchCurve.h"

#include <cmath>

namespace torvel::TypingCaretPulse {

double opacity(double time, bool isStill) {
    if (isStill) return 0.7;
    // Each step of the caret's grid redraws the whole panel window, so the caret moves on every
    // other tick of the decoration clock: the pulse keeps its curve at a frame cost a laptop bears.
    const double step = gridMilliseconds / 1000.0;
    const double sampled = std::floor(time / step + 1e-3) * step;
    double fraction = sampled - std::floor(sampled);
    if (fraction < 0 || fraction >= 1) fraction = 0;
    const double t = fraction < 0.5 ? 2 * fraction : 2 * (1 - fraction);
    return 0.95 - 0.87 * NotchCurve::easeInOutShape.progress(t);
}

} // namespace torvel::TypingCaretPulse
