#include "Torvel/Card/Glyphs/ClaudeLogoShape.h"

#include "Torvel/Card/Glyphs/SvgPathReader.h"

#include <QTransform>

#include <algorithm>

namespace torvel::ClaudeLogoShape {

namespace {

// Twelve rays of two lengths around a small heart, one closed outline.
constexpr std::string_view markData =
    "M12.000 0.800 L12.932 8.523 L16.800 3.686 L14.546 9.454 L21.699 6.400 L15.477 11.068 L21.600 12.000 L15.477 12.932 L21.699 17.600 L14.546 14.546 L16.800 20.314 L12.932 15.477 L12.000 23.200 L11.068 15.477 L7.200 20.314 L9.454 14.546 L2.301 17.600 L8.523 12.932 L2.400 12.000 L8.523 11.068 L2.301 6.400 L9.454 9.454 L7.200 3.686 L11.068 8.523 Z";

} // namespace

const QPainterPath& basePath() {
    static const QPainterPath path = parseSVGPath(markData);
    return path;
}

QPainterPath parseSVGPath(std::string_view data) { return SvgPathReader::parse(data); }

QPainterPath fitted(const QRectF& rect) {
    const double scale = std::min(rect.width(), rect.height()) / 24.0;
    QTransform transform;
    transform.translate(rect.left(), rect.top());
    transform.scale(scale, scale);
    return transform.map(basePath());
}

} // namespace torvel::ClaudeLogoShape
