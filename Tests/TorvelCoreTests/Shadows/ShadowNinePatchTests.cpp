/*
 * Checks that a small shadow picture, stretched as a nine-patch, equals the shadow blurred at full
 * size. The rounded rectangle masks are tested first, since both sides of that comparison start
 * from them. ShadowNinePatch::plan then decides for each axis whether it stretches, source() gives
 * the small rectangle to blur, and the blur adds the reach back around it. The last test runs the
 * whole path and compares it pixel by pixel with the direct blur.
 */
#include "TorvelCore/Shadows/ShadowBlur.h"
#include "TorvelCore/Shadows/ShadowNinePatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

using namespace torvel;

namespace {

// The picture drawn over `width` × `height` pixels as a nine-patch draws it: margins as they are,
// the middle pixel repeated.
float stretched(const AlphaMask& picture, const ShadowNinePatch& patch, int x, int y, int width, int height) {
    // Turns a drawn coordinate into one in the picture. The end margin is counted back from the
    // far edge: with 100 pixels drawn from an extent of 23, pixel 99 reads 23 - (100 - 99) = 22.
    // An axis that does not stretch maps one to one.
    auto map = [](int at, int drawn, const ShadowNinePatch::Axis& axis) {
        if (!axis.stretches || at < axis.startMargin) return at;
        if (at >= drawn - axis.endMargin) return axis.imageExtent - (drawn - at);
        return axis.startMargin;
    };
    return picture.at(map(x, width, patch.across), map(y, height, patch.down));
}

} // namespace

TEST(AlphaMask, aRoundedRectangleCoversItsAreaAndSharesItsEdgePixels) {
    const AlphaMask square = AlphaMask::roundedRectangle(6, 6, 1, 1, 4, 4, 0);
    EXPECT_FLOAT_EQ(square.at(1, 1), 1);
    EXPECT_FLOAT_EQ(square.at(4, 4), 1);
    EXPECT_EQ(square.at(0, 2), 0);
    EXPECT_EQ(square.at(5, 2), 0);

    // The rectangle runs from 0.5 to 3.5 across and from 0 to 2.5 down. Pixel (3, 2) is cut both
    // ways, so its coverage is 0.5 * 0.5 = 0.25.
    const AlphaMask half = AlphaMask::roundedRectangle(4, 4, 0.5, 0, 3, 2.5, 0);
    EXPECT_FLOAT_EQ(half.at(0, 0), 0.5) << "half a pixel across";
    EXPECT_FLOAT_EQ(half.at(2, 2), 0.5) << "half a pixel down";
    EXPECT_FLOAT_EQ(half.at(3, 2), 0.25);

    const AlphaMask round = AlphaMask::roundedRectangle(40, 30, 0, 0, 40, 30, 10);
    const double area = std::accumulate(round.alpha.begin(), round.alpha.end(), 0.0);
    // Rounding four corners of radius 10 removes (4 - pi) * 100, about 86 of the 1200 pixels. The
    // tolerance of 2 leaves room for approximated edge pixels.
    EXPECT_NEAR(area, 40 * 30 - (4 - std::numbers::pi) * 100, 2);
    EXPECT_LT(round.at(0, 0), 0.1);
    EXPECT_FLOAT_EQ(round.at(20, 0), 1);
    EXPECT_EQ(AlphaMask::roundedRectangle(10, 10, 0, 0, 10, 4, 30), AlphaMask::roundedRectangle(10, 10, 0, 0, 10, 4, 2))
        << "the corner is held at half the shorter side";
}

TEST(ShadowNinePatch, aLongRectangleStretchesAndAShortOneIsDrawnAsItIs) {
    // A stretching axis needs 2 * (corner + 2 * reach) + 1 pixels, with the corner rounded up, so
    // that the middle pixel is out of the corners' influence. For corner 5 and reach 3 that is 23:
    // a width of 17 grows to 17 + 6 = 23 and just fits, while 16 grows to 22 and is drawn whole.
    const struct {
        double width;
        double height;
        double corner;
        int reach;
        bool across;
        bool down;
        int imageWidth;
        int imageHeight;
    } cases[] = {
        // A plate: both ways long.
        {400, 120, 14, 8, true, true, 2 * (14 + 16) + 1, 61},
        // The lamp's capsule: long across, short down.
        {26, 9, 4.5, 5, true, false, 2 * (5 + 10) + 1, 19},
        // A key lamp's disc: short both ways.
        {6, 6, 3, 3, false, false, 12, 12},
        // Just long enough for the one middle pixel, and a pixel short of it.
        {17, 17, 5, 3, true, true, 23, 23},
        {16, 16, 5, 3, false, false, 22, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const ShadowNinePatch patch = ShadowNinePatch::plan(c.width, c.height, c.corner, c.reach);
        EXPECT_EQ(patch.across.stretches, c.across);
        EXPECT_EQ(patch.down.stretches, c.down);
        EXPECT_EQ(patch.across.imageExtent, c.imageWidth);
        EXPECT_EQ(patch.down.imageExtent, c.imageHeight);
        for (const ShadowNinePatch::Axis& axis : {patch.across, patch.down}) {
            EXPECT_LE(axis.startMargin + axis.endMargin, axis.imageExtent);
            // A stretching axis leaves exactly one pixel between its margins to repeat. On the
            // other axes the margins take up the whole image, so nothing is left to stretch.
            EXPECT_EQ(axis.imageExtent - axis.startMargin - axis.endMargin, axis.stretches ? 1 : 0);
        }
        EXPECT_EQ(patch.across.drawnExtent(c.width, c.reach), c.across ? c.width + 2 * c.reach : c.imageWidth);
        const AlphaMask source = patch.source();
        // The source leaves out the reach on both sides, because blurring it adds that border
        // again.
        EXPECT_EQ(source.width, c.imageWidth - 2 * c.reach);
        EXPECT_EQ(source.height, c.imageHeight - 2 * c.reach);
    }
}

TEST(ShadowNinePatch, theStretchedPictureIsTheShadowBlurredAtFullSize) {
    const ShadowBlur blur{5, 11, 0};
    const struct {
        int width;
        int height;
        double corner;
    } cases[] = {{90, 40, 12}, {26, 9, 4.5}, {31, 64, 6}};
    // The cases cover both axes stretching and, with 26 by 9, only the width stretching.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // The plan must get the reach of the same blur that casts the picture, or the margins
        // would not fit the soft edge.
        const ShadowNinePatch patch = ShadowNinePatch::plan(c.width, c.height, c.corner, blur.reach());
        const AlphaMask picture = blur.cast(patch.source());
        const AlphaMask direct = blur.cast(AlphaMask::roundedRectangle(c.width, c.height, 0, 0, c.width, c.height, c.corner));
        // The sizes have to agree before the loop, because stretched takes the direct mask's size
        // as the drawn size and counts the end margins from it.
        ASSERT_EQ(direct.width, static_cast<int>(patch.across.drawnExtent(c.width, blur.reach())));
        ASSERT_EQ(direct.height, static_cast<int>(patch.down.drawnExtent(c.height, blur.reach())));
        for (int y = 0; y < direct.height; ++y) {
            for (int x = 0; x < direct.width; ++x) {
                ASSERT_NEAR(stretched(picture, patch, x, y, direct.width, direct.height), direct.at(x, y), 1e-6) << x << "," << y;
            }
        }
    }
}
