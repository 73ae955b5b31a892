/*
 * Checks the small folder picture and the seeds of the stage scene. The folder's fills are painted
 * into a letter grid and compared with a drawn pattern, which tests the visible result and not the
 * list of fills behind it. The seeds are compared with known hash values and with each other.
 */
#include "TorvelCore/Creatures/Scenes/CoworkPixelFolder.h"
#include "TorvelCore/Creatures/Scenes/CoworkStageArt.h"
#include "TorvelCore/Creatures/Scenes/CoworkStageScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace torvel {

namespace {

// The folder painted into a 16 × 16 grid, one letter per art pixel: the last fill covering a
// pixel's centre wins, as it would on screen.
std::vector<std::string> painted(const CoworkPixelFolder& folder) {
    std::vector<std::string> grid(16, std::string(16, '.'));
    const double u = folder.pixelSize();
    for (const CoworkPixelFolder::Fill& fill : folder.fills()) {
        // Any colour that is neither the yellow nor the shade becomes l, so that letter stands for
        // the lit edge by elimination.
        const char letter = fill.colour == CoworkStageArt::folderYellow() ? 'y'
                            : fill.colour == CoworkStageArt::folderShade() ? 's'
                                                                           : 'l';
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                // Samples the middle of each art pixel. Fill edges fall on multiples of u, half a
                // pixel away, so rounding at sizes such as 12 cannot tip a pixel to the wrong
                // side.
                const double x = (column + 0.5) * u;
                const double y = (row + 0.5) * u;
                if (x > fill.x && x < fill.x + fill.width && y > fill.y && y < fill.y + fill.height) grid[row][column] = letter;
            }
        }
    }
    return grid;
}

} // namespace

TEST(CoworkPixelFolder, drawsTheFolderWithItsTabLitTopAndShadedEdgesAtAnySize) {
    const std::vector<std::string> expected{
        "................", "................", "................", ".lllll..........",
        ".yyyyy..........", ".yyyyylllllllls.", ".yyyyyyyyyyyyys.", ".ssssssssssssss.",
        ".yyyyyyyyyyyyys.", ".yyyyyyyyyyyyys.", ".yyyyyyyyyyyyys.", ".yyyyyyyyyyyyys.",
        ".yyyyyyyyyyyyys.", ".ssssssssssssss.", "................", "................",
    };
    for (const double size : {16.0, 12.0, 40.0}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(painted(CoworkPixelFolder{size}), expected);
    }
    // At size 32 an art pixel is 2 points, so the body starts at column 1, row 5 and is 14 wide
    // and 9 high. That covers rows 5 to 13 of the pattern, with the lit and shaded edges laid over
    // it.
    const CoworkPixelFolder::Fill body = CoworkPixelFolder{32}.fills()[1];
    EXPECT_EQ(body, (CoworkPixelFolder::Fill{2, 10, 28, 18, CoworkStageArt::folderYellow()}));
}

TEST(CoworkStageScene, seedsAreTheFNV1aHashOfTheStoredBytes) {
    EXPECT_EQ(CoworkStageScene::seedValue(""), 14695981039346656037ULL);
    // FNV-1a mixes in one byte at a time by an exclusive or followed by a multiplication, so both
    // the bytes and their order decide the seed.
    EXPECT_EQ(CoworkStageScene::seedValue("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(CoworkStageScene::seedValue("session-1"), CoworkStageScene::seedValue("session-1"));
    // é composed and decomposed: the same text to a reader, other bytes to the hash.
    EXPECT_NE(CoworkStageScene::seedValue("caf\xC3\xA9"), CoworkStageScene::seedValue("cafe\xCC\x81"));
}

} // namespace torvel
