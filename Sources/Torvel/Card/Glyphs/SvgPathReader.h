#pragma once

#include <QPainterPath>

#include <string_view>

// Reads SVG path data: the commands m M l L h H v V c C q Q z Z, spaces, commas, tabs and line
// breaks as separators, and numbers run together by signs and decimal points ("-.5.5" is −0.5 and
// 0.5). Whatever else it meets it steps over, so it always reaches the end of its string.
namespace torvel::SvgPathReader {

QPainterPath parse(std::string_view data);

} // namespace torvel::SvgPathReader
