#include "Torvel/Card/Glyphs/VectorArt.h"

#include <QPainter>
#include <QSvgRenderer>

namespace torvel {

VectorArt::VectorArt(std::shared_ptr<QSvgRenderer> renderer) : renderer(std::move(renderer)) {}

std::optional<VectorArt> VectorArt::load(const QString& file) {
    auto renderer = std::make_shared<QSvgRenderer>(file);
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
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage VectorArt::renderTinted(QSize pixels, const QColor& tint) const {
    QImage image = render(pixels);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    return image;
}

} // namespace torvel
