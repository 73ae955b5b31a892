/*
 * Computes the lights of a card's done moment as pure functions of time: frame clamps the time,
 * then shapes two passing glows with envelope and the lasting one with foot.
 */
#include "TorvelCore/Status/Done/DoneMomentCurve.h"

#include "TorvelCore/Support/CubicBezierCurve.h"

#include <algorithm>
#include <cmath>

namespace torvel::DoneMomentCurve {
namespace {

// A progress clamped to 0 ... 1, with NaN read as 0.
double unit(double progress) {
    // Written as a negation because NaN fails every comparison and so lands here.
    if (!(progress > 0)) return 0;
    return progress > 1 ? 1 : progress;
}

} // namespace

double easeOut(double progress) { return CubicBezierCurve{0.23, 1, 0.32, 1}.progress(progress); }

double easeOutCubic(double progress) { return CubicBezierCurve{0.33, 1, 0.68, 1}.progress(progress); }

// Rise times remaining fall: with 0.05, 0.3, 0.4, 1.1 the light is full from 0.3 to 0.4 and gone
// by 1.1.
double envelope(double time, double riseStart, double riseEnd, double fallStart, double fallEnd) {
    const double rise = unit((time - riseStart) / (riseEnd - riseStart));
    const double fall = unit((time - fallStart) / (fallEnd - fallStart));
    return std::clamp(easeOut(rise) * (1 - easeOutCubic(fall)), 0.0, 1.0);
}

double foot(double time) {
    if (time <= 0.4) return easeOut(unit((time - 0.1) / (0.4 - 0.1))) * 0.42;
    // Both branches meet at 0.42 when time is 0.4; at 1.2, a is 0.5 and the result 0.32.
    const double a = unit((time - 0.4) / 1.6);
    const double eased = a < 0.5 ? 4 * a * a * a : 1 - std::pow(2 - 2 * a, 3) / 2;
    return 0.42 + (end.footGlow - 0.42) * eased;
}

Frame frame(double time) {
    const double t = std::clamp(time, 0.0, duration);
    return Frame{envelope(t, 0.05, 0.3, 0.4, 1.1), envelope(t, 0, 0.18, 0.25, 0.9), foot(t)};
}

} // namespace torvel::DoneMomentCurve
