/*
 * Draws the mark in black on a transparent square of 38 pixels (9.5 × 4) on the first call, then
 * returns the same image by reference.
 */
#include "Torvel/Card/Glyphs/ClaudeSunburstGlyph.h"

#include "Torvel/Card/Glyphs/ClaudeLogoShape.h"

#include <QPainter>

#include <cmath>

namespace torvel::ClaudeSunburstGlyph {

const QImage& chipImage() {
    static const QImage image = [] {
        const int pixels = static_cast<int>(std::lround(side * pixelsPerPoint));
        QImage drawn(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath mark = ClaudeLogoShape::fitted(QRectF(0, 0, pixels, pixels));
        // Winding fill keeps overlapping parts of the outline solid, where the odd-even rule would
        // leave holes.
        mark.setFillRule(Qt::WindingFill);
        painter.fillPath(mark, Qt::black);
        return drawn;
    }();
    return image;
}

} // namespace torvel::ClaudeSunburstGlyph
