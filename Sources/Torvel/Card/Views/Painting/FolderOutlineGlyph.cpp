/*
 * Strokes the folder geometry, laid out for the item's whole rectangle, in the set colour. The
 * pen's width is fixed, so a larger item gets a relatively thinner line.
 */
#include "Torvel/Card/Views/Painting/FolderOutlineGlyph.h"

#include "Torvel/Card/Glyphs/FolderGeometry.h"

#include <QPainter>
#include <QPen>

namespace torvel {

FolderOutlineGlyph::FolderOutlineGlyph(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void FolderOutlineGlyph::setColor(const QColor& color) {
    if (color == ink) return;
    ink = color;
    update();
    Q_EMIT colorChanged();
}

void FolderOutlineGlyph::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    // Only the line is drawn; a brush would fill the folder.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(FolderGeometry::outline(QRectF(0, 0, width(), height())));
}

} // namespace torvel
