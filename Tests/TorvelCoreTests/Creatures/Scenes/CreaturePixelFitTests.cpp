/*
 * Checks how scenes measured in world units are turned into fills on whole device pixels. A box is
 * first chosen so that one unit spans a whole number of pixels; the scene is then drawn at the
 * box's size, and the picture step shifts it to the box's corner and rounds it. Tests that index
 * the fills rely on the scene's drawing order and on no fill having been dropped as clear.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelFit.h"
#include "TorvelCore/Creatures/Scenes/CreatureViewScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvel {

namespace {

// The half green is deliberate input for the rounding check: 0.5 × 255 is 127.5, which must come
// out as 128.
CreatureDrawItem rect(double x, double y, double width, double height, double opacity = 1) {
    CreatureDrawItem item;
    item.rect = CreatureRect{x, y, width, height};
    item.colour = CreatureRGB{1, 0.5, 0};
    item.opacity = opacity;
    return item;
}

// Allows a tiny error because box edges are multiplied by the ratio in floating point before the
// check.
bool whole(double value) { return std::abs(value - std::round(value)) < 1e-9; }

} // namespace

TEST(CreaturePixelFit, aWorldUnitCoversAWholeNumberOfDevicePixelsCentredOnWholePixels) {
    struct Case {
        double size, columns, rows, ratio;
        int pixelsPerUnit;
    };
    // The unit is the whole part of size × ratio / columns, and at least 1. For 42 at ratio 1.5
    // that is 63 / 16 = 3.94, so 3; for 10 at ratio 1 it is 0.625, raised to 1, and the box is
    // then larger than the canvas.
    for (const Case& c : {Case{42, 16, 14, 1, 2}, Case{40, 16, 14, 1, 2}, Case{40, 16, 14, 2, 5}, Case{42, 16, 14, 1.5, 3},
                          Case{18, 15, 12, 2, 2}, Case{10, 16, 14, 1, 1}, Case{48, 16, 14, 1, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.size << " at " << c.ratio);
        const CreatureRect box = CreaturePixelFit::box(c.size, c.columns, c.rows, c.ratio);
        EXPECT_NEAR(box.width * c.ratio, c.columns * c.pixelsPerUnit, 1e-9);
        EXPECT_NEAR(box.height * c.ratio, c.rows * c.pixelsPerUnit, 1e-9);
        EXPECT_TRUE(whole(box.x * c.ratio) && whole(box.y * c.ratio)) << box.x << ", " << box.y;
        // Centred to within a device pixel.
        EXPECT_LE(std::abs(box.x + box.width / 2 - c.size / 2) * c.ratio, 0.5 + 1e-9);
        // Half a pixel of slack is needed when the space left over is odd: 63 device pixels less
        // 48 leaves 15, which cannot be split evenly on whole pixels.
        EXPECT_LE(std::abs(box.y + box.height / 2 - c.size / 2) * c.ratio, 0.5 + 1e-9);
    }
}

TEST(CreaturePixelFit, everyCellOfAWorkingCreatureIsTheSameWholeNumberOfPixelsWide) {
    // A fractional scale would make some cells two pixels wide and others three.
    for (const CreatureCollectionSpec& collection : CreatureCast::builtInCollections()) {
        for (const SpeciesSpec& species : collection.species) {
            SCOPED_TRACE(species.id);
            // At size 42 and ratio 1 a unit is 2 pixels, so the box is 32 by 28 with its corner at
            // (5, 7).
            const CreatureRect box = CreatureViewScenes::pixelBox(species, CreatureViewScene::work, 42, 1);
            const CreaturePixelPicture picture = CreaturePixelFit::picture(
                CreatureViewScenes::workCanvas(species, box.width, box.height, 0.6), box.x, box.y, 1, 42, 42);
            // The shadow and the desk's fourteen fills come first, the eyes last.
            ASSERT_EQ(picture.fills.size(), 1 + 14 + species.workingArt.size() + 2);
            const int left = static_cast<int>(box.x);
            for (std::size_t i = 0; i < species.workingArt.size(); ++i) {
                // The art follows one shadow and fourteen desk fills, hence the offset of 15. The
                // size check above has to hold first, since a dropped fill would shift these
                // indices.
                const CreaturePixelFill& cell = picture.fills[15 + i];
                EXPECT_EQ(cell.width, 2 * species.workingArt[i].width);
                EXPECT_EQ(cell.height, 2);
                // A run starting at column 4 lies 8 pixels in from the box, at x = 13 on the
                // canvas.
                EXPECT_EQ(cell.x - left, 2 * species.workingArt[i].col);
            }
        }
    }
}

TEST(CreaturePixelFit, edgesRoundToWholePixelsSoNeighboursNeitherOverlapNorPart) {
    // With the shift of 0.25 the edges 0.25, 1.75 and 3.25 round to 0, 2 and 3, so the first two
    // fills meet at 2. Rounding each width of 1.5 by itself would give 2 and 2 and make them
    // overlap.
    const CreaturePixelPicture picture =
        CreaturePixelFit::picture({rect(0, 0, 1.5, 1), rect(1.5, 0, 1.5, 1), rect(3, 0.2, 0.3, 0.2), rect(5, 0, 1, 1, 0.001)}, 0.25, 0,
                                  1, 8, 8);
    ASSERT_EQ(picture.fills.size(), 3u) << "a fill that rounds to clear is left out";
    EXPECT_EQ(picture.fills[0].x + picture.fills[0].width, picture.fills[1].x);
    EXPECT_EQ(picture.fills[1].x + picture.fills[1].width, 3);
    EXPECT_EQ(picture.fills[2].width, 1) << "a slit thinner than a pixel stays one pixel";
    // The slit's top and bottom, 0.2 and 0.4, both round to 0, so its height has to be raised to
    // one pixel.
    EXPECT_EQ(picture.fills[2].height, 1);
    EXPECT_EQ(picture.fills[0].alpha, 255);
    EXPECT_EQ(picture.fills[0].green, 128);
}

// At one pixel a unit, as in the closed island's seat, the desk's two rows of keys (0.7 high, 0.5
// apart) still stand on two rows of pixels with a row of the slab between them.
TEST(CreaturePixelFit, aSmallDesksTwoRowsOfKeysStayApart) {
    const SpeciesSpec& species = *CreatureCast::registrySpecies("tuxling");
    for (const double size : {19.0, 26.0}) {
        SCOPED_TRACE(size);
        const CreatureRect box = CreatureViewScenes::pixelBox(species, CreatureViewScene::work, size, 1);
        ASSERT_DOUBLE_EQ(box.width, 16) << "one pixel a unit";
        const CreaturePixelPicture picture =
            CreaturePixelFit::picture(CreatureViewScenes::workCanvas(species, box.width, box.height, 0), box.x, box.y, 1,
                                      static_cast<int>(size), static_cast<int>(size));
        // The shadow, the slab, then the twelve keys row by row.
        const CreaturePixelFill& slab = picture.fills[1];
        const CreaturePixelFill& first = picture.fills[2];
        // Six keys make a row, so the second row starts at fill 2 + 6.
        const CreaturePixelFill& second = picture.fills[8];
        EXPECT_EQ(first.height, 1);
        EXPECT_EQ(second.height, 1);
        // The rows are 0.7 + 0.5 = 1.2 units apart, which plain rounding could bring down to a
        // single pixel, and the two rows would then touch.
        EXPECT_EQ(second.y - first.y, 2) << "a row of the slab between the rows of keys";
        EXPECT_GE(first.y, slab.y);
        EXPECT_LT(second.y, static_cast<int>(box.y + box.height)) << "both rows inside the stage";
    }
}

TEST(CreaturePixelFit, motionFinerThanAPixelGivesTheSamePicture) {
    const SpeciesSpec& species = *CreatureCast::registrySpecies("tuxling");
    const CreatureRect box = CreatureViewScenes::pixelBox(species, CreatureViewScene::sleep, 42, 1);
    const auto at = [&](double t) {
        return CreaturePixelFit::picture(CreatureViewScenes::sleepCanvas(species, box.width, box.height, t), box.x, box.y, 1, 42, 42);
    };
    // A slow breath moves the creature by less than a pixel between some ticks: those draw nothing.
    int same = 0;
    // Compares each tick with the one before and adds 1 for an identical picture, so a caller can
    // skip that repaint.
    for (int tick = 1; tick < 40; ++tick) same += at(0.12 * tick) == at(0.12 * (tick - 1));
    EXPECT_GT(same, 0);
    // Shifting the same scene by one pixel must make it unequal, which shows that the matches
    // counted above do depend on position.
    EXPECT_FALSE(at(0) == CreaturePixelFit::picture(CreatureViewScenes::sleepCanvas(species, box.width, box.height, 0), box.x + 1,
                                                    box.y, 1, 42, 42));
}

} // namespace torvel
