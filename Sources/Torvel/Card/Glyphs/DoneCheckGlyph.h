#pragma once

#include <QPainterPath>
#include <QRectF>

// The check inside the card's done tick.
namespace torvel::DoneCheckGlyph {

// The check on a 24-unit grid, scaled to the rectangle and centred in it; an open path.
QPainterPath path(const QRectF& rect);

} // namespace torvel::DoneCheckGlyph
