/*
 * Draws a small dial from figures laid out on a 20 by 20 square. `path` scales and shifts them
 * into the given rectangle, and `svg` writes the result as one path string: the arc, the ticks,
 * the needle and then the hub.
 */
#include "TorvelCore/UsagePicker/UsagePickerDial.h"

#include <cmath>
#include <cstdio>

namespace torvel::UsagePickerDial {

namespace {

constexpr double designSide = 20;
constexpr Point arcCentre{10, 10.585738498858905};
constexpr double arcRadius = 8;
// The two angles add up to pi, so the arc's ends lie level: the cosines are -0.85 and 0.85, which
// puts them at (3.2, 14.8) and (16.8, 14.8) on the design square.
constexpr double arcStartAngle = 2.5867816206097216;
constexpr double arcEndAngle = 0.5548110329800715;

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

std::string pair(const Point& point) { return number(point.x) + " " + number(point.y); }

} // namespace

Path path(const Rect& in) {
    const double sx = in.width / designSide;
    const double sy = in.height / designSide;
    // Scales before shifting, and each axis by its own factor, so a rectangle that is not square
    // stretches the dial.
    const auto place = [&](double x, double y) { return Point{x * sx + in.x, y * sy + in.y}; };
    const auto onArc = [&](double angle) {
        return place(arcCentre.x + arcRadius * std::cos(angle), arcCentre.y + arcRadius * std::sin(angle));
    };
    Path result;
    result.arcStart = onArc(arcStartAngle);
    result.arcEnd = onArc(arcEndAngle);
    result.arcRadiusX = arcRadius * sx;
    result.arcRadiusY = arcRadius * sy;
    result.ticks = {Line{place(10, 3), place(10, 5)}, Line{place(4, 6.5), place(5.5, 7.5)},
                    Line{place(16, 6.5), place(14.5, 7.5)}};
    result.needle = Line{place(10, 12), place(13, 8)};
    const Point hubOrigin = place(9, 11);
    // Centred on (10, 12) in design units, the point where the needle starts.
    result.hub = Rect{hubOrigin.x, hubOrigin.y, 2 * sx, 2 * sy};
    return result;
}

std::string Path::svg() const {
    // The arc sweeps more than half a turn, clockwise on screen: both SVG flags set.
    const std::string radii = number(arcRadiusX) + " " + number(arcRadiusY);
    std::string data = "M " + pair(arcStart) + " A " + radii + " 0 1 1 " + pair(arcEnd) + " Z";
    for (const Line& line : ticks) data += " M " + pair(line.from) + " L " + pair(line.to);
    data += " M " + pair(needle.from) + " L " + pair(needle.to);
    // The hub as two half ellipses.
    const double rx = hub.width / 2;
    const double ry = hub.height / 2;
    const Point left{hub.x, hub.y + ry};
    const Point right{hub.x + hub.width, hub.y + ry};
    const std::string hubRadii = number(rx) + " " + number(ry);
    // Both halves use the same sweep flag but run in opposite directions, so they take opposite
    // sides and together close the ellipse.
    data += " M " + pair(left) + " A " + hubRadii + " 0 1 0 " + pair(right) + " A " + hubRadii + " 0 1 0 " +
            pair(left) + " Z";
    return data;
}

} // namespace torvel::UsagePickerDial
