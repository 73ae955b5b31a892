/*
 * Paints the chip image in one flat colour, using only the image's alpha. Each paint inks a fresh
 * copy, so the shared image stays unaltered for other users.
 */
#include "Torvel/Card/Views/Painting/ClaudeSunburstMark.h"

#include "Torvel/Card/Glyphs/ClaudeSunburstGlyph.h"

#include <QPainter>

namespace torvel {

ClaudeSunburstMark::ClaudeSunburstMark(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ClaudeSunburstMark::setColor(const QColor& color) {
    if (color == colorValue) return;
    colorValue = color;
    update();
    Q_EMIT colorChanged();
}

void ClaudeSunburstMark::paint(QPainter* painter) {
    const QImage& coverage = ClaudeSunburstGlyph::chipImage();
    // The template's coverage, inked in the item's colour.
    QImage inked(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    inked.fill(colorValue);
    QPainter ink(&inked);
    // DestinationIn keeps the fill multiplied by the coverage's alpha: opaque red becomes
    // half-clear red under 0.5 and vanishes under 0.
    ink.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    ink.drawImage(0, 0, coverage);
    ink.end();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), inked);
}

} // namespace torvel
