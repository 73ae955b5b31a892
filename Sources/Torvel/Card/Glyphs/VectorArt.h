#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace torvel {

// The app's own small SVG drawings: a viewBox and <path> elements with fill, stroke, stroke-width
// and fill-rule. "currentColor" takes the tint, so a symbol draws in its view's colour.
struct VectorArt {
    struct Layer {
        QPainterPath path;
        std::optional<QColor> fill;     // absent: not filled
        std::optional<QColor> stroke;   // absent: not stroked
        bool fillTint = false;
        bool strokeTint = false;
        double strokeWidth = 1;
    };

    QRectF viewBox;
    std::vector<Layer> layers;

    // None when the file is missing or holds no path.
    static std::optional<VectorArt> load(const QString& file);

    void draw(class QPainter& painter, const QRectF& target, const QColor& tint) const;
    QImage render(QSize pixels, const QColor& tint) const;
};

} // namespace torvel
