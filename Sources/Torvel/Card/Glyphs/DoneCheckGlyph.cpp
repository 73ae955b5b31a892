/*
 * Lays the check out in the centred square of the shorter side: a 48 × 24 rectangle at the origin
 * gives s = 1 and x0 = 12, so it starts at (18.5, 12.4).
 */
#include "Torvel/Card/Glyphs/DoneCheckGlyph.h"

#include <algorithm>

namespace torvel::DoneCheckGlyph {

QPainterPath path(const QRectF& rect) {
    const double s = std::min(rect.width(), rect.height()) / 24;
    const double x0 = rect.center().x() - 12 * s;
    const double y0 = rect.center().y() - 12 * s;
    QPainterPath check;
    check.moveTo(x0 + 6.5 * s, y0 + 12.4 * s);
    check.lineTo(x0 + 10.2 * s, y0 + 16 * s);
    check.lineTo(x0 + 17.5 * s, y0 + 8.2 * s);
    return check;
}

} // namespace torvel::DoneCheckGlyph
