/*
 * Paints a folder as a list of coloured rectangles, computed at each paint for a square as wide as
 * the item's shorter edge.
 */
#include "Torvel/Card/Views/Painting/CoworkPixelFolderView.h"

#include "TorvelCore/Creatures/Scenes/CoworkPixelFolder.h"

#include <QPainter>

#include <algorithm>

namespace torvel {

CoworkPixelFolderView::CoworkPixelFolderView(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void CoworkPixelFolderView::paint(QPainter* painter) {
    // A 40 by 30 item gives a side of 30, placed at (5, 0).
    const double side = std::min(width(), height());
    // The square centred in the item.
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    // Without a pen each rectangle covers just its own area; an outline would spill onto its
    // neighbours.
    painter->setPen(Qt::NoPen);
    for (const CoworkPixelFolder::Fill& fill : CoworkPixelFolder{side}.fills()) {
        painter->setBrush(QColor::fromRgbF(fill.colour.red, fill.colour.green, fill.colour.blue, fill.colour.alpha));
        painter->drawRect(QRectF(origin.x() + fill.x, origin.y() + fill.y, fill.width, fill.height));
    }
}

} // namespace torvel
