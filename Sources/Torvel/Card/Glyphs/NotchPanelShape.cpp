/*
 * Draws the panel clockwise from its top-left tip: top corners that flare out by topExtension
 * beyond the rectangle, straight sides and rounded bottom corners. Line is separate, a horizontal
 * stroke through the rectangle's middle.
 */
#include "Torvel/Card/Glyphs/NotchPanelShape.h"

#include <algorithm>

namespace torvel {

QPainterPath NotchPanelShape::path(const QRectF& rect) const {
    const double minX = rect.left();
    const double maxX = rect.right();
    const double minY = rect.top();
    const double e = topExtension;
    // The height is brought up to minHeight first because r depends on it: a panel 40 wide and 100
    // high with a bottomRadius of 24 takes the smallest of 24, 10 and 50.
    const double bottom = std::max(rect.bottom(), minY + minHeight);
    const double r = std::min({bottomRadius, rect.width() * 0.25, (bottom - minY) * 0.5});
    QPainterPath path;
    path.moveTo(minX - e, minY);
    path.lineTo(maxX + e, minY);
    path.cubicTo(maxX + 0.35 * e, minY, maxX, minY + 0.35 * e, maxX, minY + e);
    path.lineTo(maxX, bottom - r);
    path.cubicTo(maxX, bottom - 0.38 * r, maxX - 0.38 * r, bottom, maxX - r, bottom);
    path.lineTo(minX + r, bottom);
    path.cubicTo(minX + 0.38 * r, bottom, minX, bottom - 0.38 * r, minX, bottom - r);
    path.lineTo(minX, minY + e);
    path.cubicTo(minX, minY + 0.35 * e, minX - 0.35 * e, minY, minX - e, minY);
    path.closeSubpath();
    return path;
}

QPainterPath Line::path(const QRectF& rect) {
    QPainterPath path;
    path.moveTo(rect.left(), rect.center().y());
    path.lineTo(rect.right(), rect.center().y());
    return path;
}

} // namespace torvel
