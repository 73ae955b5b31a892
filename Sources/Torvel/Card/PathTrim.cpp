/*
 * Copies the first part of a path, up to a given fraction of its length. It goes from element to
 * element in straight lines, adding up their lengths until the wanted length is reached.
 */
#include "Torvel/Card/PathTrim.h"

#include <QLineF>

#include <algorithm>

namespace torvel::PathTrim {

QPainterPath leading(const QPainterPath& path, double fraction) {
    const double wanted = std::clamp(fraction, 0.0, 1.0) * path.length();
    QPainterPath out;
    if (path.elementCount() == 0 || wanted <= 0) return out;
    double walked = 0;
    QPointF at = path.elementAt(0);
    out.moveTo(at);
    for (int index = 1; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        const QPointF next = element;
        // A jump between subpaths adds nothing to the length walked.
        if (element.isMoveTo()) {
            out.moveTo(next);
            at = next;
            continue;
        }
        const QLineF segment(at, next);
        if (walked + segment.length() >= wanted) {
            // For two lines of 10 and a fraction of 0.75, wanted is 15, so the second is cut at
            // (15 - 10) / 10, its middle. A zero-length segment takes 1 to avoid dividing by zero.
            out.lineTo(segment.pointAt(segment.length() > 0 ? (wanted - walked) / segment.length() : 1));
            return out;
        }
        out.lineTo(next);
        walked += segment.length();
        at = next;
    }
    return out;
}

} // namespace torvel::PathTrim
