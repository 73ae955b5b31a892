#pragma once

// How far a drag scrolls the list while the pointer rests near the top or bottom of its viewport.
namespace torvel::DragEdgeScroll {

inline constexpr double edgeBand = 24;
inline constexpr double stepDistance = 4;

// The scroll view's state, in list-content coordinates.
struct Viewport {
    double contentY = 0;
    double height = 0;
    double contentHeight = 0;
};

// The signed distance to scroll this tick: a step up within the band under the top edge, a step
// down within the band over the bottom edge, cut to what is left to scroll; 0 elsewhere.
double step(double pointerY, const Viewport& viewport);

} // namespace torvel::DragEdgeScroll
