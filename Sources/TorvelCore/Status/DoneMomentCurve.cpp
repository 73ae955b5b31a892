#include "Status/DoneMomentCurve.h"

#include <algorithm>
#include <cmath>

namespace torvel::DoneMomentCurve {
namespace {

// A progress clamped to 0 ... 1, with NaN read as 0.
double unit(double progress) {
    if (!(progress > 0)) return 0;
    return progress > 1 ? 1 : progress;
}

// The timing curve through (0, 0) and (1, 1) with control points (x1, 1) and (x2, 1), solved for x by a
// fixed number of bisection steps so every platform gives the same numbers.
double bezierOut(double x, double x1, double x2) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    double low = 0;
    double high = 1;
    for (int step = 0; step < 48; ++step) {
        const double m = (low + high) / 2;
        const double xm = 3 * x1 * m * (1 - m) * (1 - m) + 3 * x2 * m * m * (1 - m) + m * m * m;
        if (x > xm) low = m;
        else high = m;
    }
    const double s = (low + high) / 2;
    return 3 * s * (1 - s) * (1 - s) + 3 * s * s * (1 - s) + s * s * s;
}

} // namespace

double easeOut(double progress) { return bezierOut(progress, 0.23, 0.32); }

double easeOutCubic(double progress) { return bezierOut(progress, 0.33, 0.68); }

double envelope(double time, double riseStart, double riseEnd, double fallStart, double fallEnd) {
    const double rise = unit((time - riseStart) / (riseEnd - riseStart));
    const double fall = unit((time - fallStart) / (fallEnd - fallStart));
    return std::clamp(easeOut(rise) * (1 - easeOutCubic(fall)), 0.0, 1.0);
}

double foot(double time) {
    if (time <= 0.4) return easeOut(unit((time - 0.1) / (0.4 - 0.1))) * 0.42;
    const double a = unit((time - 0.4) / 1.6);
    const double eased = a < 0.5 ? 4 * a * a * a : 1 - std::pow(2 - 2 * a, 3) / 2;
    return 0.42 + (end.footGlow - 0.42) * eased;
}

Frame frame(double time) {
    const double t = std::clamp(time, 0.0, duration);
    return Frame{envelope(t, 0.05, 0.3, 0.4, 1.1), envelope(t, 0, 0.18, 0.25, 0.9), foot(t)};
}

} // namespace torvel::DoneMomentCurve
