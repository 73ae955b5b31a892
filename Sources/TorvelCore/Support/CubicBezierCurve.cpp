#include "TorvelCore/Support/CubicBezierCurve.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

// One coordinate of the curve at parameter s, with ends 0 and 1 and control values a and b.
double coordinate(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

double slope(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * a + 6 * r * s * (b - a) + 3 * s * s * (1 - b);
}

} // namespace

double CubicBezierCurve::progress(double fraction) const {
    const double x = std::clamp(fraction, 0.0, 1.0);
    if (x == 0 || x == 1) return x;
    // Newton's method converges in a few steps on well-shaped curves; bisection takes over where the
    // slope flattens (control points at the ends make it vanish).
    double s = x;
    for (int step = 0; step < 8; ++step) {
        const double error = coordinate(x1, x2, s) - x;
        if (std::abs(error) < 1e-9) return coordinate(y1, y2, s);
        const double d = slope(x1, x2, s);
        if (std::abs(d) < 1e-6) break;
        s = std::clamp(s - error / d, 0.0, 1.0);
    }
    double low = 0;
    double high = 1;
    s = x;
    for (int step = 0; step < 60; ++step) {
        const double at = coordinate(x1, x2, s);
        if (std::abs(at - x) < 1e-9) break;
        (at < x ? low : high) = s;
        s = (low + high) / 2;
    }
    return coordinate(y1, y2, s);
}

} // namespace torvel
