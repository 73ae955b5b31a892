/*
 * Compares the pointer with a band at each edge, the top one first, and limits the step to the
 * distance left.
 */
#include "TorvelCore/List/Drag/DragEdgeScroll.h"

#include <algorithm>

namespace torvel::DragEdgeScroll {

double step(double pointerY, const Viewport& viewport) {
    const double maxContentY = std::max(0.0, viewport.contentHeight - viewport.height);
    if (pointerY < viewport.contentY + edgeBand) return -std::min(stepDistance, std::max(0.0, viewport.contentY));
    if (pointerY > viewport.contentY + viewport.height - edgeBand) {
        // With content 500 high, a viewport of 300 and contentY 198, only 2 is left, so the step
        // is 2.
        return std::min(stepDistance, std::max(0.0, maxContentY - viewport.contentY));
    }
    return 0;
}

} // namespace torvel::DragEdgeScroll
