/*
 * Plans the smallest shadow image that can be stretched to a given size, axis by axis. plan()
 * settles reach and radius first, since both axes depend on them, and source() then draws the
 * shape to be blurred with that same reach.
 */
#include "TorvelCore/Shadows/ShadowNinePatch.h"

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

ShadowNinePatch::Axis planAxis(double extent, double cornerRadius, int reach) {
    ShadowNinePatch::Axis axis;
    // The blurred columns past the corner and the reach on both sides of it are all alike.
    const int edge = static_cast<int>(std::ceil(cornerRadius)) + 2 * reach;
    // Leaves exactly one column between the two margins to stretch. Radius 8 and reach 4 give an
    // edge of 16 and a shortest extent of 25, so the image is 33 wide: 16 + 1 + 16.
    const int shortest = 2 * edge - 2 * reach + 1;
    axis.stretches = extent >= shortest;
    axis.sourceExtent = axis.stretches ? shortest : std::max(0.0, extent);
    axis.imageExtent = static_cast<int>(std::ceil(axis.sourceExtent)) + 2 * reach;
    // An axis too short to stretch is split between the margins with no middle left; an image
    // extent of 29 gives 14 and 15.
    axis.startMargin = axis.stretches ? edge : axis.imageExtent / 2;
    axis.endMargin = axis.stretches ? edge : axis.imageExtent - axis.startMargin;
    return axis;
}

} // namespace

double ShadowNinePatch::Axis::drawnExtent(double extent, int reach) const {
    return stretches ? extent + 2 * reach : imageExtent;
}

ShadowNinePatch ShadowNinePatch::plan(double width, double height, double cornerRadius, int reach) {
    ShadowNinePatch patch;
    patch.reach = std::max(0, reach);
    // The inner maximum keeps the clamp's upper bound from falling below zero for a negative size.
    patch.cornerRadius = std::clamp(cornerRadius, 0.0, std::max(0.0, std::min(width, height) / 2));
    patch.across = planAxis(width, patch.cornerRadius, patch.reach);
    patch.down = planAxis(height, patch.cornerRadius, patch.reach);
    return patch;
}

AlphaMask ShadowNinePatch::source() const {
    // Taking the reach off again leaves the source extent rounded up to whole pixels, so a
    // fractional extent ends in a partly covered pixel.
    return AlphaMask::roundedRectangle(across.imageExtent - 2 * reach, down.imageExtent - 2 * reach, 0, 0,
                                       across.sourceExtent, down.sourceExtent, cornerRadius);
}

} // namespace torvel
