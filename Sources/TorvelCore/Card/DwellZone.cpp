/*
 * Hit-tests a card's hover area, trying the row first and the conversation's rectangles only while
 * it is open.
 */
#include "TorvelCore/Card/DwellZone.h"

namespace torvel {

DwellZone::Rect DwellZone::rowZone() const {
    if (row.isZero()) return {};
    if (run.isZero()) return row;
    const Point runCentre{run.x + run.width / 2, run.y + run.height / 2};
    // With the row at x 0 and the run at x 200, the zone is 200 wide; a run centred outside the
    // row cuts nothing.
    if (row.x < run.x && row.contains(runCentre)) return {row.x, row.y, run.x - row.x, row.height};
    return row;
}

bool DwellZone::contains(Point pointer, bool conversationOpen) const {
    const Rect zone = rowZone();
    if (!zone.isZero() && zone.contains(pointer)) return true;
    if (!conversationOpen) return false;
    if (!lane.isZero() && lane.contains(pointer)) return true;
    if (well.isZero()) return false;
    Rect reach = well;
    // Only the height grows, so a well 40 tall reaches further down to 143.
    if (reach.height < minimumWellHeight) reach.height = minimumWellHeight;
    if (reach.contains(pointer)) return true;
    if (lane.isZero()) return false;
    const double laneBottom = lane.y + lane.height;
    if (laneBottom >= reach.y) return false;
    return Rect{lane.x, laneBottom, lane.width, reach.y - laneBottom}.contains(pointer);
}

} // namespace torvel
