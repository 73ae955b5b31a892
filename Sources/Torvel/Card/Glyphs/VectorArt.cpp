#include "Torvel/Card/Glyphs/VectorArt.h"

#include "Torvel/Card/Glyphs/SvgPathReader.h"

#include <QFile>
#include <QPainter>
#include <QXmlStreamReader>

namespace torvel {

namespace {

// "none" paints nothing; "currentColor" is the tint.
void readPaint(const QString& value, std::optional<QColor>& colour, bool& tint) {
    if (value.isEmpty() || value == QLatin1String("none")) return;
    if (value == QLatin1String("currentColor")) {
        tint = true;
        colour = QColor(Qt::black);
        return;
    }
    const QColor parsed = QColor::fromString(value);
    if (parsed.isValid()) colour = parsed;
}

} // namespace

std::optional<VectorArt> VectorArt::load(const QString& file) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
    VectorArt art;
    art.viewBox = QRectF(0, 0, 24, 24);
    QXmlStreamReader xml(&source);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            const QStringList box = attributes.value(QLatin1String("viewBox")).toString().simplified().split(QLatin1Char(' '));
            if (box.size() == 4) art.viewBox = QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        } else if (xml.name() == QLatin1String("path")) {
            Layer layer;
            layer.path = SvgPathReader::parse(attributes.value(QLatin1String("d")).toString().toStdString());
            if (attributes.value(QLatin1String("fill-rule")) == QLatin1String("evenodd")) layer.path.setFillRule(Qt::OddEvenFill);
            else layer.path.setFillRule(Qt::WindingFill);
            const QString fill = attributes.hasAttribute(QLatin1String("fill")) ? attributes.value(QLatin1String("fill")).toString()
                                                                                 : QStringLiteral("currentColor");
            readPaint(fill, layer.fill, layer.fillTint);
            readPaint(attributes.value(QLatin1String("stroke")).toString(), layer.stroke, layer.strokeTint);
            if (attributes.hasAttribute(QLatin1String("stroke-width"))) {
                layer.strokeWidth = attributes.value(QLatin1String("stroke-width")).toDouble();
            }
            art.layers.push_back(std::move(layer));
        }
    }
    if (xml.hasError() || art.layers.empty() || art.viewBox.isEmpty()) return std::nullopt;
    return art;
}

void VectorArt::draw(QPainter& painter, const QRectF& target, const QColor& tint) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / viewBox.width(), target.height() / viewBox.height());
    painter.translate(-viewBox.topLeft());
    for (const Layer& layer : layers) {
        if (layer.fill) painter.fillPath(layer.path, layer.fillTint ? tint : *layer.fill);
        if (layer.stroke) {
            QPen pen(layer.strokeTint ? tint : *layer.stroke, layer.strokeWidth);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(layer.path, pen);
        }
    }
    painter.restore();
}

QImage VectorArt::render(QSize pixels, const QColor& tint) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), tint);
    return image;
}

} // namespace torvel
