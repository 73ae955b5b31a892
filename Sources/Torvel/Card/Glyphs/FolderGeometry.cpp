/*
 * Builds folder paths from straight runs and curves scaled to a rectangle. line takes a height
 * from shoulderY, passes it to back and adds the line under the tab as a second, open subpath.
 * back rounds its corners with tangentArc, which continues from the path's current position, so
 * the order of its calls matters. outline stands apart, on its own grid.
 */
#include "Torvel/Card/Glyphs/FolderGeometry.h"

#include <algorithm>
#include <cmath>

namespace torvel::FolderGeometry {

namespace {

QPointF unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(0, 0);
}

// A straight run to where an arc of radius r, tangent to both legs at `corner`, begins, then
// that arc as one cubic.
void tangentArc(QPainterPath& path, QPointF corner, QPointF towards, double r) {
    const QPointF from = path.currentPosition();
    const QPointF v1 = unit(from - corner);
    const QPointF v2 = unit(towards - corner);
    const double cosine = std::clamp(v1.x() * v2.x() + v1.y() * v2.y(), -1.0, 1.0);
    const double angle = std::acos(cosine);
    // No arc fits a zero radius or legs lying on one line, and at an angle of zero the division
    // below would be by zero; the corner then stays sharp.
    if (r <= 0 || angle <= 1e-9 || angle >= M_PI - 1e-9) {
        path.lineTo(corner);
        return;
    }
    const double reach = r / std::tan(angle / 2);
    const QPointF start = corner + v1 * reach;
    const QPointF end = corner + v2 * reach;
    const double sweep = M_PI - angle;
    // For a right angle, reach equals r and the handle is about 0.552 r, the usual cubic for a
    // quarter circle.
    const double handle = 4.0 / 3.0 * std::tan(sweep / 4) * r;
    path.lineTo(start);
    path.cubicTo(start - v1 * handle, end - v2 * handle, end);
}

} // namespace

QPainterPath outline(const QRectF& rect) {
    const double u = std::min(rect.width(), rect.height()) / 24;
    const double ox = rect.center().x() - 12 * u;
    const double oy = rect.center().y() - 12 * u;
    const auto at = [&](double a, double b) { return QPointF(ox + a * u, oy + b * u); };
    QPainterPath path;
    path.moveTo(at(3, 9));
    path.lineTo(at(3, 7));
    path.quadTo(at(3, 5), at(5, 5));
    path.lineTo(at(9, 5));
    path.lineTo(at(11, 7));
    path.lineTo(at(19, 7));
    path.quadTo(at(21, 7), at(21, 9));
    path.lineTo(at(21, 17));
    path.quadTo(at(21, 19), at(19, 19));
    path.lineTo(at(5, 19));
    path.quadTo(at(3, 19), at(3, 17));
    path.closeSubpath();
    return path;
}

QPainterPath back(const QRectF& rect, double shoulderY) {
    const double w = rect.width();
    const double h = rect.height();
    const double r = std::min(0.25 * h, std::min(0.25 * w, 2.0));
    const double u = w * 0.0625;
    const double t = rect.left() + 0.4 * w;
    QPainterPath path;
    path.moveTo(rect.left(), shoulderY + r);
    tangentArc(path, rect.topLeft(), QPointF(t, rect.top()), r);
    path.lineTo(t - 1.6 * u, rect.top());
    path.cubicTo(t - 0.5 * u, rect.top(), t - 0.5 * u, shoulderY, t + 0.6 * u, shoulderY);
    tangentArc(path, QPointF(rect.right(), shoulderY), rect.bottomRight(), r);
    tangentArc(path, rect.bottomRight(), rect.bottomLeft(), r);
    tangentArc(path, rect.bottomLeft(), rect.topLeft(), r);
    path.closeSubpath();
    return path;
}

double shoulderY(const QRectF& rect, double lineWeight) {
    const double y = rect.top() + 2 * rect.height() / 13;
    // In a rectangle 13 high with its top at 0, a weight of 1 leaves the shoulder at 2, while a
    // weight of 1.5 pushes it down to 2.3.
    return y > rect.top() + lineWeight + 0.8 ? y : rect.top() + lineWeight + 0.8;
}

QPainterPath line(const QRectF& rect, double lineWeight) {
    const double y = shoulderY(rect, lineWeight);
    QPainterPath path = back(rect, y);
    path.moveTo(rect.left(), y);
    // 0.0375 of the width is the 0.6 u used in back, so the line ends exactly where the tab's
    // slope meets the shoulder.
    path.lineTo(rect.left() + 0.4 * rect.width() + 0.0375 * rect.width(), y);
    return path;
}

} // namespace torvel::FolderGeometry
