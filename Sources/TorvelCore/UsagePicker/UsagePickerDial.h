#pragma once

#include <array>
#include <string>

namespace torvel {

// The picker's dial icon: a gauge arc with a flat base, three ticks, a needle and its hub, drawn from
// a fixed 20 by 20 design and stretched over the rectangle it fills.
namespace UsagePickerDial {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Line {
    Point from;
    Point to;

    bool operator==(const Line&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;
};

// The dial laid into one rectangle. The arc runs clockwise on screen (y downwards) from `arcStart`
// over the top to `arcEnd`, with radii that follow the stretch; its subpath closes along the base.
struct Path {
    Point arcStart;
    Point arcEnd;
    double arcRadiusX = 0;
    double arcRadiusY = 0;
    std::array<Line, 3> ticks;
    Line needle;
    Rect hub;

    bool operator==(const Path&) const = default;

    // As SVG path data, for the views' shapes.
    std::string svg() const;
};

Path path(const Rect& in);

} // namespace UsagePickerDial

} // namespace torvel
