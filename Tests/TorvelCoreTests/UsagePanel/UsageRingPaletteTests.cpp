/*
 * Checks how a usage window's display becomes the values a ring is drawn with: colours for arc,
 * track and glow, opacities, and whether the figure goes inside. The palette decides most of it:
 * the panel fades its rings, the two settings palettes draw at full strength, and the light one
 * swaps the hues for darker ones. The colour tests build their input with the window helper, while
 * the placement test fills in the figure itself and gives the measurer an exact width for its
 * text.
 */
#include "TorvelCore/UsagePanel/UsageNumberPlacement.h"
#include "TorvelCore/UsagePanel/UsageRingPalette.h"

#include "FixedTextMeasurer.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Palette = UsageRingPalette;

// hotTrack and isHot are separate inputs: the first tints the track, the second governs the glow
// and keeps the figure strong on a stale reading. Fields not set here keep their defaults.
UsageWindowDisplay window(std::optional<ThemeColor> hue, std::optional<double> fill, bool hotTrack = false,
                          bool isHot = false) {
    UsageWindowDisplay value;
    value.hue = hue;
    value.fill = fill;
    value.hotTrack = hotTrack;
    value.isHot = isHot;
    return value;
}

// The light palette compares the whole colour, alpha included, so alert at half alpha no longer
// matches alert and falls to the calm variant. A missing hue is settled before that fallback and
// stays clear in the light palette as well.
TEST(UsageRingPalette, arcsTakeTheHueAndLightAppearanceItsDarkerVariantByExactColour) {
    const struct {
        Palette palette;
        std::optional<ThemeColor> hue;
        ThemeColor arc;
    } cases[] = {
        {Palette::panel, TorvelTheme::alert, TorvelTheme::alert},
        {Palette::settingsDark, TorvelTheme::needsYou, TorvelTheme::needsYou},
        {Palette::settingsLight, TorvelTheme::alert, TorvelTheme::usageSettingsHotLight},
        {Palette::settingsLight, TorvelTheme::needsYou, TorvelTheme::usageSettingsWarningLight},
        {Palette::settingsLight, TorvelTheme::usageCalm, TorvelTheme::usageSettingsCalmLight},
        {Palette::settingsLight, TorvelTheme::alert.withAlpha(0.5), TorvelTheme::usageSettingsCalmLight},
        {Palette::panel, std::nullopt, UsageRingPalettes::clear},
        {Palette::settingsLight, std::nullopt, UsageRingPalettes::clear},
    };
    for (const auto& c : cases) EXPECT_EQ(UsageRingPalettes::arc(c.palette, window(c.hue, 0.5)), c.arc);
}

TEST(UsageRingPalette, aGlowingTrackIsTheTintFaintBehindAFillElseThePalettesTrack) {
    const ThemeColor red = TorvelTheme::alert;
    EXPECT_EQ(UsageRingPalettes::track(Palette::panel, window(red, 0.2, true)), red.withAlpha(0.3));
    // A fill of zero counts the same as no fill: both give the tint at 0.8, against 0.3 behind a
    // fill of 0.2.
    EXPECT_EQ(UsageRingPalettes::track(Palette::panel, window(red, 0.0, true)), red.withAlpha(0.8));
    EXPECT_EQ(UsageRingPalettes::track(Palette::panel, window(red, std::nullopt, true)), red.withAlpha(0.8));
    // Just the alpha is compared. A missing hue has to leave the track invisible, not give the
    // clear colour an alpha of 0.8.
    EXPECT_EQ(UsageRingPalettes::track(Palette::panel, window(std::nullopt, std::nullopt, true)).alpha, 0)
        << "no hue glows in the clear colour";
    // Without hotTrack the hue plays no part: the red window gets the same kind of plain palette
    // track as one without a hue.
    EXPECT_EQ(UsageRingPalettes::track(Palette::panel, window(red, 0.2)), TorvelTheme::cardEdge);
    EXPECT_EQ(UsageRingPalettes::track(Palette::settingsDark, window(red, 0.2)), TorvelTheme::usageSettingsTrackDark);
    EXPECT_EQ(UsageRingPalettes::track(Palette::settingsLight, window(std::nullopt, 0.2)),
              TorvelTheme::usageSettingsTrackLight);
}

// Staleness lowers the panel's arc and figure from 0.9 to 0.8. A hot window brings the figure back
// to 0.9 but leaves the arc at 0.8, so the two opacities have to be worked out separately.
TEST(UsageRingPalette, theIslandDimsAStaleReadingButKeepsAHotFigureAndTheSettingsDrawFull) {
    const struct {
        Palette palette;
        bool stale;
        bool hot;
        double arc;
        double number;
    } cases[] = {
        {Palette::panel, false, false, 0.9, 0.9}, {Palette::panel, true, false, 0.8, 0.8},
        {Palette::panel, true, true, 0.8, 0.9},   {Palette::settingsDark, true, false, 1, 1},
        {Palette::settingsLight, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        const UsageWindowDisplay value = window(TorvelTheme::alert, 0.5, false, c.hot);
        EXPECT_DOUBLE_EQ(UsageRingPalettes::arcOpacity(c.palette, c.stale), c.arc);
        EXPECT_DOUBLE_EQ(UsageRingPalettes::numberOpacity(c.palette, value, c.stale), c.number);
    }
    EXPECT_EQ(UsageRingPalettes::number(Palette::panel), TorvelTheme::textPrimary);
    EXPECT_EQ(UsageRingPalettes::number(Palette::settingsLight), TorvelTheme::usageSettingsNumberLight);
}

TEST(UsageRingPalette, onlyAHotWindowWithSomeFillGlows) {
    const ThemeColor red = TorvelTheme::alert;
    const ThemeColor glow = UsageRingPalettes::glow(Palette::panel, window(red, 0.5, false, true), false);
    // The glow is the hue at 0.9 × 0.6 = 0.54 alpha, where 0.9 equals the opacity of a fresh panel
    // arc.
    EXPECT_EQ(glow, red.withAlpha(0.9 * 0.6));
    // Being hot is not enough: with a fill of zero the glow is fully transparent, as it is for a
    // window that is filled but not hot.
    EXPECT_EQ(UsageRingPalettes::glow(Palette::panel, window(red, 0.0, false, true), false).alpha, 0);
    EXPECT_EQ(UsageRingPalettes::glow(Palette::panel, window(red, 0.5, false, false), false).alpha, 0);
}

// Both limits have to hold, and both are inclusive. The percent sign is left out of the three
// characters: 100 and −99 pass, while 1000 and −100 fail even at a width of 10. A width of 30
// passes and 30.5 does not. Without a shown percentage neither limit applies, so the wording stays
// inside at 80.
TEST(UsageNumberPlacement, aFigureGoesInsideOnlyWithinThreeCharactersAndThirtyPoints) {
    FixedTextMeasurer measurer;
    const struct {
        std::optional<std::int64_t> shown;
        std::string text;
        double width;
        bool inside;
    } cases[] = {
        {std::nullopt, "No reading", 80, true},  // the wording without a figure stays inside
        {58, "58%", 20, true},
        {100, "100%", 30, true},
        {100, "100%", 30.5, false},
        {1000, ">999%", 10, false},
        {-100, "<−99%", 10, false},
        {-99, "−99%", 25, true},
    };
    for (const auto& c : cases) {
        UsageWindowDisplay value;
        value.shownPercentage = c.shown;
        value.percentageText = c.text;
        measurer.widths = {{c.text, c.width}};
        for (const Palette palette : {Palette::panel, Palette::settingsDark, Palette::settingsLight}) {
            EXPECT_EQ(UsageNumberPlacement::isInside(value, palette, measurer), c.inside) << c.text << " " << c.width;
        }
    }
    UsageWindowDisplay value;
    value.shownPercentage = 42;
    value.percentageText = "42%";
    // The result is dropped on purpose; the call is made for the face that the measurer records.
    UsageNumberPlacement::isInside(value, Palette::settingsLight, measurer);
    EXPECT_EQ(measurer.lastFace, (TextFace{11, "semibold", true})) << "every palette measures in the monospaced face";
}

} // namespace
} // namespace torvel
