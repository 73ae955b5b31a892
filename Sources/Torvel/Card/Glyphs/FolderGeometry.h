#pragma once

#include <QPainterPath>
#include <QRectF>

// The folder outlines of the card's rail and doors, built from the rectangle they are given.
namespace torvel::FolderGeometry {

// The folder mark's closed back with its tab at the top left, its shoulder at `shoulderY`.
QPainterPath back(const QRectF& rect, double shoulderY);
// The back with the line under the tab, for a stroke of `lineWeight`.
QPainterPath line(const QRectF& rect, double lineWeight);
// Where the shoulder sits for a stroke of `lineWeight`, kept clear of the top edge.
double shoulderY(const QRectF& rect, double lineWeight);
// The Cowork door's well folder: an outline on a 24-unit grid, centred.
QPainterPath outline(const QRectF& rect);

} // namespace torvel::FolderGeometry
