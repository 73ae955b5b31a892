#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QSvgRenderer;

namespace torvel {

// The app's own SVG drawings (symbols and agent icons), read and drawn by Qt SVG. A symbol is a
// template: only its coverage counts, and it takes the colour of the view that draws it.
class VectorArt {
public:
    // None when the file is missing or is not a drawing Qt SVG can read.
    static std::optional<VectorArt> load(const QString& file);

    // In the drawing's own colours, scaled to fill `target`.
    void draw(QPainter& painter, const QRectF& target) const;
    QImage render(QSize pixels) const;
    // The drawing's coverage painted in `tint`.
    QImage renderTinted(QSize pixels, const QColor& tint) const;
    // The coverage of the element with `id` alone, in `tint`, where it stands in the whole drawing
    // scaled to `pixels`; none when the drawing has no such element.
    std::optional<QImage> renderElementTinted(QSize pixels, const QString& id, const QColor& tint) const;

private:
    explicit VectorArt(std::shared_ptr<QSvgRenderer> renderer);

    std::shared_ptr<QSvgRenderer> renderer;
};

} // namespace torvel
