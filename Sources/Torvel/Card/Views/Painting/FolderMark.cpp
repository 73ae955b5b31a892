/*
 * Strokes a folder outline over the item in one of two theme inks, chosen by the lit flag. A
 * changed flag requests a repaint, and the ink is read during that paint.
 */
#include "Torvel/Card/Views/Painting/FolderMark.h"

#include "Torvel/Card/Glyphs/FolderLineShape.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QPainter>
#include <QPen>

namespace torvel {

namespace {

// Sets the pen, the inset and the shape alike; a width changed in only one of them would push the
// line off its frame.
constexpr double lineWeight = 0.95;

QColor qColor(const ThemeColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

} // namespace

FolderMark::FolderMark(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void FolderMark::setLit(bool lit) {
    if (lit == litValue) return;
    litValue = lit;
    update();
    Q_EMIT litChanged();
}

void FolderMark::paint(QPainter* painter) {
    // Half the stroke inside every edge, so the line stays within the frame.
    const double inset = lineWeight / 2;
    // For an item 16 wide the outline runs from 0.475 to 15.525, and half the stroke beyond each
    // end reaches 0 and 16.
    const QRectF outline(inset, inset, width() - lineWeight, height() - lineWeight);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(qColor(litValue ? TorvelTheme::folderFrontLit : TorvelTheme::folderFront), lineWeight,
                         Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(FolderLineShape{lineWeight}.path(outline));
}

} // namespace torvel
