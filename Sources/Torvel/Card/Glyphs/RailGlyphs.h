#pragma once

#include <QPainterPath>
#include <QRectF>

// The vector marks of a card's rail and doors, built from the rectangle they are given.
namespace torvel::RailGlyphs {

// The done tick's check on a 24-unit grid, centred; an open path.
QPainterPath doneCheck(const QRectF& rect);
// A folder outline on a 24-unit grid, centred (the Cowork door's well).
QPainterPath folderOutline(const QRectF& rect);
// The folder mark's closed back with its tab, and the same with the line under the tab.
QPainterPath folderBack(const QRectF& rect, double shoulderY);
QPainterPath folderLine(const QRectF& rect, double lineWeight);
// Where the folder's shoulder sits for a stroke of `lineWeight`.
double folderShoulderY(const QRectF& rect, double lineWeight);

} // namespace torvel::RailGlyphs
