#pragma once

#include <QPainterPath>
#include <QRectF>

namespace torvel {

// The open panel's outline: a straight top edge reaching `topExtension` beyond the frame, concave
// flares down to the sides, and rounded bottom corners; never shorter than `minHeight`.
struct NotchPanelShape {
    double topExtension = 0;
    double bottomRadius = 0;
    double minHeight = 0;

    QPainterPath path(const QRectF& rect) const;

    // The open panel's gradient sheet under a notch (or top band) `notchHeight` tall.
    static NotchPanelShape openSheet(double notchHeight) { return {14, 24, notchHeight}; }
    // The closed island, a black extension of a notch `notchHeight` tall.
    static NotchPanelShape closedIsland(double notchHeight) { return {3, 12, notchHeight}; }
};

// A horizontal line through the middle of its frame, stroked as a divider.
namespace Line {
QPainterPath path(const QRectF& rect);
}

} // namespace torvel
