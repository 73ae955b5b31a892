#pragma once

#include <QPainterPath>

#include <string_view>

// The sunburst mark of Claude sessions in its 24 × 24 box, y downwards.
namespace torvel::ClaudeLogoShape {

// Built once from the mark's path data.
const QPainterPath& basePath();
QPainterPath parseSVGPath(std::string_view data);
// The mark scaled into the square of side min(width, height) at the rectangle's top-left corner.
QPainterPath fitted(const QRectF& rect);

} // namespace torvel::ClaudeLogoShape
