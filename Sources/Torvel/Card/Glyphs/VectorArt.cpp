/*
 * Loads an SVG into a shared QSvgRenderer and paints it onto a caller's painter or into new
 * transparent images. Copies of a VectorArt share that one renderer. The tinted forms draw first
 * and then recolour whatever was covered.
 */
#include "Torvel/Card/Glyphs/VectorArt.h"

#include <QPainter>
#include <QSvgRenderer>

namespace torvel {

VectorArt::VectorArt(std::shared_ptr<QSvgRenderer> renderer) : renderer(std::move(renderer)) {}

std::optional<VectorArt> VectorArt::load(const QString& file) {
    auto renderer = std::make_shared<QSvgRenderer>(file);
    // An empty view box is refused here because renderElementTinted divides by its width and
    // height.
    if (!renderer->isValid() || renderer->viewBoxF().isEmpty()) return std::nullopt;
    return VectorArt(std::move(renderer));
}

void VectorArt::draw(QPainter& painter, const QRectF& target) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, target);
    painter.restore();
}

QImage VectorArt::render(QSize pixels) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage VectorArt::renderTinted(QSize pixels, const QColor& tint) const {
    QImage image = render(pixels);
    QPainter painter(&image);
    // SourceIn keeps the tint only in proportion to the alpha already there, so soft edges survive
    // and empty pixels stay empty. It must come after the drawing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    return image;
}

std::optional<QImage> VectorArt::renderElementTinted(QSize pixels, const QString& id, const QColor& tint) const {
    if (!renderer->elementExists(id)) return std::nullopt;
    const QRectF box = renderer->viewBoxF();
    const QRectF bounds = renderer->boundsOnElement(id);
    // Qt stretches a lone element over the rectangle it is given, so its place must be worked out.
    // With a 24-unit view box at the origin and a 48-pixel image, an element at (6, 6) and 12 wide
    // lands at (12, 12) and 24 wide.
    const double sx = pixels.width() / box.width();
    const double sy = pixels.height() / box.height();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, id,
                     QRectF((bounds.x() - box.x()) * sx, (bounds.y() - box.y()) * sy, bounds.width() * sx,
                            bounds.height() * sy));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    return image;
}

} // namespace torvel
