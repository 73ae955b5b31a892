/*
 * Checks how a source identifier turns into a picture: a shipped drawing where the table has one,
 * otherwise a tile with a letter and a hue derived from the identifier. The string rules for
 * letter, hue, file name and cache key come first, then rendered images are sampled pixel by
 * pixel. Image cache keys serve as identity: two QImages report the same key when they share the
 * same data, which shows that a drawing was reused.
 */
#include "Torvel/Card/Glyphs/SourceIcons.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace torvel;

// The letter skips leading dots and is upper-cased beyond ASCII too. An empty identifier gives no
// letter and hue 0.
TEST(SourceIcons, monogramLetterAndHueFollowTheIdentifier) {
    const struct {
        std::string source;
        std::string letter;
        double hueDegrees;
    } cases[] = {
        {"abc", "A", 234},
        {"zcode", "Z", 263},
        {"..zcode.", "Z", -1},
        {"", "", 0},
        {"\u00E9tude", "\u00C9", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(SourceIcons::monogramLetter(c.source), c.letter);
        // A negative hue in the table means that it is not checked. The function returns a
        // fraction of a full turn, so it is scaled to degrees.
        if (c.hueDegrees >= 0) {
            EXPECT_NEAR(SourceIcons::monogramHue(c.source) * 360, c.hueDegrees, 1e-9);
        }
    }
    // The dots still count towards the hue.
    EXPECT_NE(SourceIcons::monogramHue("..zcode."), SourceIcons::monogramHue("zcode"));
}

// A file name may differ from its identifier, as with "droid" and "factory". Matching is
// case-sensitive, so "Claude" finds no drawing.
TEST(SourceIcons, shippedDrawingsByTableAndMonogramsForTheRest) {
    const struct {
        std::string source;
        std::optional<std::string> file;
        bool shipped;
    } cases[] = {
        {"cowork", "cowork", true},     {"droid", "factory", true},   {"omp", "pi", true},
        {"google-antigravity", "gemini", true}, {"antigravity", "antigravity", true},
        {"claudechat", std::nullopt, false}, {"zcode", std::nullopt, false}, {"Claude", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(SourceIcons::iconFile(c.source), c.file);
        EXPECT_EQ(SourceIcons::hasShippedCLIIcon(c.source), c.shipped);
    }
    EXPECT_EQ(SourceIcons::iconFile("cowork", false), "cowork-light");
}

// The fraction is dropped towards zero, so -2.7 gives -2, and NaN counts as 0. Values beyond the
// 64-bit range are held at its ends, because converting them directly is undefined in C++.
TEST(SourceIcons, cacheKeyTakesTheIntegerPartOfAClampedSize) {
    EXPECT_EQ(SourceIcons::cacheKey("codex", 9.5), "codex_9");
    EXPECT_EQ(SourceIcons::cacheKey("codex", -2.7), "codex_-2");
    EXPECT_EQ(SourceIcons::cacheKey("codex", std::numeric_limits<double>::quiet_NaN()), "codex_0");
    EXPECT_EQ(SourceIcons::cacheKey("codex", std::numeric_limits<double>::infinity()), "codex_9223372036854775807");
    EXPECT_EQ(SourceIcons::cacheKey("codex", -1e300), "codex_-9223372036854775808");
}

TEST(SourceIcons, iconsAreDrawnOnceAndMonogramsWearTheirHue) {
    const QImage first = SourceIcons::cliIcon("codex", 9.5);
    const QImage second = SourceIcons::cliIcon("codex", 9);
    // Sizes 9.5 and 9 share the key "codex_9", so the second call must return the first image.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_FALSE(first.isNull());
    // The shipped drawing, not a monogram: its tile is the drawing's own colour.
    const QImage claude = SourceIcons::cliIcon("claude", 32, 1);
    EXPECT_EQ(claude.pixelColor(3, 16).name(), QStringLiteral("#d97757"));

    const QImage tile = SourceIcons::cliIcon("zcode", 40, 1);
    ASSERT_EQ(tile.width(), 40);
    // This hue is in degrees, and 263 is the value expected for "zcode" in the hue table above.
    const ThemeColor hue = TorvelTheme::colorFromHSB(263, 0.55, 0.72);
    // A point near the left edge at half height shows the tile's face rather than its letter.
    const QColor corner = tile.pixelColor(4, 20);
    EXPECT_NEAR(corner.redF(), hue.red, 0.02);
    EXPECT_NEAR(corner.greenF(), hue.green, 0.02);
    EXPECT_NEAR(corner.blueF(), hue.blue, 0.02);
    EXPECT_EQ(tile.pixelColor(0, 0).alpha(), 0);
}

TEST(SourceIcons, theSettingsTileShowsTheDrawingsGlyphInWhiteOnTheBrandColour) {
    const QColor brand = QColor::fromRgbF(TorvelTheme::sourceBrand.red, TorvelTheme::sourceBrand.green,
                                          TorvelTheme::sourceBrand.blue, 1);
    for (const char* source : {"claudechat", "cowork"}) {
        const QImage tile = SourceIcons::settingsSourceTile(source, 40, 1);
        ASSERT_EQ(tile.size(), QSize(40, 40)) << source;
        EXPECT_EQ(tile.pixelColor(0, 0).alpha(), 0) << "rounded corners: " << source;
        EXPECT_EQ(tile.pixelColor(20, 1).name(), brand.name()) << "the brand face, not the drawing's own: " << source;
        // The size 40.7 is cut to 40 and must find the tile already drawn.
        EXPECT_EQ(SourceIcons::settingsSourceTile(source, 40.7, 1).cacheKey(), tile.cacheKey()) << source;
    }
    // The glyph is white: the sunburst's middle, and for the Cowork drawing its left eye.
    EXPECT_EQ(SourceIcons::settingsSourceTile("claudechat", 40, 1).pixelColor(20, 20).name(), QStringLiteral("#ffffff"));
    EXPECT_EQ(SourceIcons::settingsSourceTile("cowork", 40, 1).pixelColor(14, 17).name(), QStringLiteral("#ffffff"));
    // Every other source is its plain icon.
    EXPECT_EQ(SourceIcons::settingsSourceTile("codex", 20).cacheKey(), SourceIcons::cliIcon("codex", 20).cacheKey());
}

} // namespace
