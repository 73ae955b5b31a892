/*
 * Fixes the colour arithmetic: packed hex to channel fractions, WCAG luminance and contrast,
 * compositing and a change of alpha. EXPECT_EQ stands where the value must be exact, and
 * EXPECT_DOUBLE_EQ, which allows a few units in the last place, where a formula may round
 * differently.
 */
#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace torvel;

TEST(ThemeColor, hexTakesExactByteFractionsAndIgnoresTheTopByte) {
    const ThemeColor color = ThemeColor::fromHex(0x0E1013);
    // 0x0E is 14, 0x10 is 16 and 0x13 is 19, each divided by 255.
    EXPECT_EQ(color.red, 14.0 / 255.0);
    EXPECT_EQ(color.red, 0.054901960784313725);
    EXPECT_EQ(color.green, 16.0 / 255.0);
    EXPECT_EQ(color.blue, 19.0 / 255.0);
    EXPECT_EQ(color.alpha, 1);
    for (std::uint32_t top : {0x01u, 0x80u, 0xFFu}) {
        // 0x800E1013 must not turn into a half-transparent colour: the top byte is dropped, and
        // alpha comes only from the second argument, which is left out here.
        EXPECT_EQ(ThemeColor::fromHex((top << 24) | 0x0E1013), TorvelTheme::panelBottom) << top;
    }
    EXPECT_EQ(ThemeColor::fromHex(0xFFFFFF, 0.25), ThemeColor(1, 1, 1, 0.25));
}

TEST(ThemeColor, luminanceAndContrastFollowWCAG) {
    const ThemeColor black = ThemeColor::fromHex(0x000000);
    const ThemeColor white = ThemeColor::fromHex(0xFFFFFF);
    EXPECT_EQ(black.relativeLuminance(), 0);
    EXPECT_DOUBLE_EQ(white.relativeLuminance(), 1);
    // (1 + 0.05) / (0 + 0.05) = 21, whichever of the two colours is asked.
    EXPECT_DOUBLE_EQ(black.contrastRatio(white), 21);
    EXPECT_DOUBLE_EQ(white.contrastRatio(black), 21);
    EXPECT_DOUBLE_EQ(TorvelTheme::textPrimary.contrastRatio(TorvelTheme::textPrimary), 1);
    // Alpha plays no part.
    EXPECT_EQ(white.withAlpha(0.1).relativeLuminance(), white.relativeLuminance());

    // The WCAG threshold 0.03928: at it the channel is divided by 12.92, just above it the power
    // curve applies (the sRGB threshold 0.04045 would still divide there).
    EXPECT_DOUBLE_EQ(ThemeColor(0.03928, 0, 0, 1).relativeLuminance(), 0.2126 * 0.03928 / 12.92);
    // 0.04 lies between the two thresholds, so this line tells them apart. 0.095 is 0.04 + 0.055.
    EXPECT_DOUBLE_EQ(ThemeColor(0, 0.04, 0, 1).relativeLuminance(), 0.7152 * std::pow(0.095 / 1.055, 2.4));
    EXPECT_DOUBLE_EQ(ThemeColor(0, 0, 0.5, 1).relativeLuminance(), 0.0722 * std::pow(0.555 / 1.055, 2.4));
}

TEST(ThemeColor, compositingIsSourceOverWithAnOpaqueResult) {
    const ThemeColor base(0.2, 0.4, 0.6, 0.3);  // translucent: its alpha must not matter
    struct Case {
        ThemeColor top;
        ThemeColor expected;
    };
    // The last case mixes a quarter of the top with three quarters of the base: red 0.25 + 0.15 =
    // 0.4, green 0.3, blue 0.45.
    const std::vector<Case> cases{
        {ThemeColor(1, 0.5, 0, 1), ThemeColor(1, 0.5, 0, 1)},
        {ThemeColor(1, 0.5, 0, 0), ThemeColor(0.2, 0.4, 0.6, 1)},
        {ThemeColor(1, 0, 0, 0.25), ThemeColor(0.25 + 0.75 * 0.2, 0.75 * 0.4, 0.75 * 0.6, 1)},
    };
    for (const Case& c : cases) {
        const ThemeColor result = c.top.composited(base);
        EXPECT_DOUBLE_EQ(result.red, c.expected.red);
        EXPECT_DOUBLE_EQ(result.green, c.expected.green);
        EXPECT_DOUBLE_EQ(result.blue, c.expected.blue);
        EXPECT_EQ(result.alpha, 1);
    }
}

TEST(ThemeColor, withAlphaChangesOnlyTheAlpha) {
    const ThemeColor& base = TorvelTheme::needsYou;
    EXPECT_EQ(base.withAlpha(0.3), ThemeColor(base.red, base.green, base.blue, 0.3));
    EXPECT_EQ(base.withAlpha(1.5).alpha, 1.5);  // no clamping
}
