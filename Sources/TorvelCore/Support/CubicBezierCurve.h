#pragma once

namespace torvel {

// A timing curve: the cubic Bézier from (0, 0) to (1, 1) through the two control points, x being the
// elapsed fraction of the time and y the progress.
struct CubicBezierCurve {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // Progress at an elapsed fraction, which is clamped to 0 through 1 first.
    double progress(double fraction) const;

    bool operator==(const CubicBezierCurve&) const = default;
};

} // namespace torvel
