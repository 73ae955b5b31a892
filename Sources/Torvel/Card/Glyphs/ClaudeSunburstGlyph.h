#pragma once

#include <QImage>

// The Claude sunburst mark as the small template image that chips and headers show for Claude
// sessions: only its coverage counts, so it takes the colour of whoever draws it.
namespace torvel::ClaudeSunburstGlyph {

// The 9.5 pt image, drawn once per process at `pixelsPerPoint` and kept; the mark fills it.
inline constexpr double side = 9.5;
inline constexpr int pixelsPerPoint = 4;
const QImage& chipImage();

} // namespace torvel::ClaudeSunburstGlyph
