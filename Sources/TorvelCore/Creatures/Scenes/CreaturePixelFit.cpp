#include "TorvelCore/Creatures/Scenes/CreaturePixelFit.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace torvel::CreaturePixelFit {

namespace {

// Half a pixel rounds up, the same way for every edge, so neighbouring cells never overlap or part.
int edge(double pixels) { return static_cast<int>(std::floor(pixels + 0.5 + 1e-9)); }

// The whole pixels a fill covers from `from` to `to` device pixels. One thinner than a pixel keeps
// the one pixel that holds its middle, so two thin fills a pixel or more apart never share one (the
// two rows of a small desk's keys).
std::pair<int, int> span(double from, double to) {
    const int start = edge(from);
    const int end = edge(to);
    if (end > start) return {start, end - start};
    return {static_cast<int>(std::floor((from + to) / 2 + 1e-9)), 1};
}

std::uint8_t eightBits(double unit) { return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255)); }

} // namespace

CreatureRect box(double size, double columns, double rows, double pixelRatio) {
    const double ratio = pixelRatio > 0 ? pixelRatio : 1;
    const double fitting = std::min(size / columns, size / rows) * ratio;
    const double unit = std::max(1.0, std::floor(fitting + 1e-9)) / ratio;
    const double width = columns * unit;
    const double height = rows * unit;
    return CreatureRect{edge((size - width) / 2 * ratio) / ratio, edge((size - height) / 2 * ratio) / ratio, width, height};
}

CreaturePixelPicture picture(const CreatureDrawList& list, double originX, double originY, double pixelRatio, int width,
                             int height) {
    const double ratio = pixelRatio > 0 ? pixelRatio : 1;
    CreaturePixelPicture picture;
    picture.width = width;
    picture.height = height;
    picture.fills.reserve(list.size());
    for (const CreatureDrawItem& item : list) {
        CreaturePixelFill fill;
        fill.shape = item.shape;
        fill.layer = item.layer;
        fill.red = eightBits(item.colour.r);
        fill.green = eightBits(item.colour.g);
        fill.blue = eightBits(item.colour.b);
        fill.alpha = eightBits(item.opacity);
        if (fill.alpha == 0) continue;
        if (item.shape == CreatureDrawItem::Shape::quad) {
            for (std::size_t i = 0; i < item.corners.size(); ++i) {
                fill.corners[2 * i] = static_cast<int>(std::lround((originX + item.corners[i].x) * ratio * 16));
                fill.corners[2 * i + 1] = static_cast<int>(std::lround((originY + item.corners[i].y) * ratio * 16));
            }
        } else {
            if (item.rect.width <= 0 || item.rect.height <= 0) continue;
            std::tie(fill.x, fill.width) = span((originX + item.rect.x) * ratio, (originX + item.rect.maxX()) * ratio);
            std::tie(fill.y, fill.height) = span((originY + item.rect.y) * ratio, (originY + item.rect.maxY()) * ratio);
        }
        picture.fills.push_back(fill);
    }
    return picture;
}

} // namespace torvel::CreaturePixelFit
