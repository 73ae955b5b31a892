#pragma once

#include "Torvel/Card/Glyphs/FolderGeometry.h"

#include <QPainterPath>
#include <QRectF>

namespace torvel {

// The folder mark's outline for a stroke of `lineWeight`, which keeps the shoulder clear of the
// top edge.
struct FolderLineShape {
    double lineWeight = 0;

    QPainterPath path(const QRectF& rect) const { return FolderGeometry::line(rect, lineWeight); }
};

} // namespace torvel
