#pragma once

#include "TorvelCore/Creatures/CreatureRect.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelPicture.h"

// Pixel art on a screen: a world unit covers a whole number of device pixels and every edge falls
// between two of them, so no cell is smoothed or banded unevenly.
namespace torvel::CreaturePixelFit {

// Where a canvas showing `columns` × `rows` world units goes in a square of `size` points: at the
// largest whole number of device pixels a unit (at least one) that fits, centred, its corner on a
// whole device pixel. In points from the square's top-left corner.
CreatureRect box(double size, double columns, double rows, double pixelRatio);

// The list drawn with its origin at (`originX`, `originY`) points on a canvas of `width` ×
// `height` device pixels: edges rounded to whole pixels, a fill thinner than a pixel kept one pixel
// thick on the pixel that holds its middle, colours and opacities to eight bits; a fill that
// rounds to clear is left out.
CreaturePixelPicture picture(const CreatureDrawList& list, double originX, double originY, double pixelRatio, int width,
                             int height);

} // namespace torvel::CreaturePixelFit
