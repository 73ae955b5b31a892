/*
 * Builds coverage masks and reads them back. roundedRectangle starts from a clear mask and fills
 * in only the pixels its shape can touch: those away from the corners get an exact area, those at
 * a corner an estimate from sample points.
 */
#include "TorvelCore/Shadows/AlphaMask.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace torvel {

namespace {

// Sub-pixels per side that a corner pixel's coverage is counted on.
constexpr int grid = 8;

// Pulls the point to the nearest spot of the rectangle inset by the radius and measures the
// distance to it. Beside a straight edge one of the two differences is zero, so only corner points
// can fail the circle test. The radius must be at most half of each side, or the bounds given to
// std::clamp would be reversed.
bool insideRoundedRectangle(double x, double y, double left, double top, double right, double bottom,
                            double radius) {
    if (x < left || x > right || y < top || y > bottom) return false;
    const double nearX = std::clamp(x, left + radius, right - radius);
    const double nearY = std::clamp(y, top + radius, bottom - radius);
    const double dx = x - nearX;
    const double dy = y - nearY;
    return dx * dx + dy * dy <= radius * radius;
}

} // namespace

AlphaMask AlphaMask::clear(int width, int height) {
    AlphaMask mask;
    mask.width = std::max(0, width);
    mask.height = std::max(0, height);
    // Negative sizes have become 0 by now, and each factor is widened before multiplying so that a
    // large mask does not overflow int.
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0.0F);
    return mask;
}

AlphaMask AlphaMask::roundedRectangle(int maskWidth, int maskHeight, double left, double top, double width,
                                      double height, double cornerRadius) {
    AlphaMask mask = clear(maskWidth, maskHeight);
    if (width <= 0 || height <= 0) return mask;
    const double right = left + width;
    const double bottom = top + height;
    const double radius = std::clamp(cornerRadius, 0.0, std::min(width, height) / 2);
    // Rounding outwards takes in partly covered edge pixels, and the limits keep every index
    // inside the mask when the shape hangs over its border.
    const int fromX = std::max(0, static_cast<int>(std::floor(left)));
    const int toX = std::min(mask.width, static_cast<int>(std::ceil(right)));
    const int fromY = std::max(0, static_cast<int>(std::floor(top)));
    const int toY = std::min(mask.height, static_cast<int>(std::ceil(bottom)));
    for (int y = fromY; y < toY; ++y) {
        for (int x = fromX; x < toX; ++x) {
            // A pixel needs sampling only if it reaches into both a corner's columns and a
            // corner's rows; along a plain edge just one of the two holds.
            const bool byCorner = (x < left + radius || x + 1 > right - radius) && (y < top + radius || y + 1 > bottom - radius);
            float& cover =
                mask.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)];
            if (!byCorner) {
                // Away from the corners only the straight edges cut the pixel.
                cover = static_cast<float>((std::min<double>(x + 1, right) - std::max<double>(x, left)) *
                                           (std::min<double>(y + 1, bottom) - std::max<double>(y, top)));
                continue;
            }
            // Counts which of the 64 sub-pixel centres lie inside. A 1 × 1 shape with radius 0.5
            // at the origin covers 52 of them, giving 0.8125 for a disc whose true area is about
            // 0.785.
            int covered = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    const double px = x + (sx + 0.5) / grid;
                    const double py = y + (sy + 0.5) / grid;
                    if (insideRoundedRectangle(px, py, left, top, right, bottom, radius)) ++covered;
                }
            }
            cover = static_cast<float>(covered) / (grid * grid);
        }
    }
    return mask;
}

float AlphaMask::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

} // namespace torvel
