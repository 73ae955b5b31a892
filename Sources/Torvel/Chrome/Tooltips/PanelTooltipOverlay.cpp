/*
 * Computes the bubble's centre, settling the vertical side first and then clamping each axis to
 * the container.
 */
#include "Torvel/Chrome/Tooltips/PanelTooltipOverlay.h"

#include <algorithm>

namespace torvel {

QPointF PanelTooltipOverlay::bubbleCenter(const QRectF& anchor, const QSizeF& bubble, const QSizeF& container) {
    const double w = bubble.width();
    const double h = bubble.height();
    const double width = container.width();
    const double height = container.height();

    // For a bubble 24 high, an anchor top of 40 leaves 10 above it and the centre is 22; a top of
    // 30 leaves 0, so it goes below.
    double y = anchor.top() - anchorGap - h >= edgeMargin ? anchor.top() - anchorGap - h / 2
                                                          : anchor.bottom() + anchorGap + h / 2;
    // In a container too short for both margins, the top margin wins.
    if (y > height - edgeMargin - h / 2) y = std::max(height - edgeMargin - h / 2, edgeMargin + h / 2);

    const double lowest = w / 2 + edgeMargin;
    const double highest = width - w / 2 - edgeMargin;
    // std::clamp is undefined when its lower bound exceeds the upper one, hence the check.
    const double x = highest >= lowest ? std::clamp(anchor.center().x(), lowest, highest) : width / 2;
    return QPointF(x, y);
}

} // namespace torvel
