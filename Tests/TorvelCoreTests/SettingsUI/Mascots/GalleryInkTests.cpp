/*
 * Compares gallery colours in both looks, taking each ink from a light and a dark instance and
 * checking it against one row of expected values. The light side must be a neutral, fully opaque
 * grey, and the dark side must carry the red and alpha of its theme token.
 */
#include "TorvelCore/SettingsUI/Mascots/GalleryInk.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// The light look blends the dark tokens into opaque greys; the dark look keeps each token, opacity included.
TEST(GalleryInk, givesOpaqueGreysInTheLightLookAndTheTokensInTheDark) {
    const GalleryInk light{GalleryInk::Scheme::light};
    const GalleryInk dark{GalleryInk::Scheme::dark};
    // The ring differs from the other rows: its dark colour is the primary text token with its
    // alpha replaced by 0.55.
    const struct {
        const char* name;
        ThemeColor lightColour;
        double grey;
        ThemeColor darkColour;
        ThemeColor token;
    } cases[] = {
        {"name", light.name(), 0.1455, dark.name(), TorvelTheme::textPrimary},
        {"nameResting", light.nameResting(), 0.291, dark.nameResting(), TorvelTheme::textSecondary},
        {"rule", light.rule(), 0.873, dark.rule(), TorvelTheme::hairlineCrisp},
        {"previewGround", light.previewGround(), 0.9118, dark.previewGround(), TorvelTheme::surfaceHover},
        {"previewRing", light.previewRing(), 0.485, dark.previewRing(), TorvelTheme::textPrimary.withAlpha(0.55)},
    };
    for (const auto& each : cases) {
        // The light greys are results of blending, so they get a small tolerance, whereas the dark
        // values are compared exactly.
        EXPECT_NEAR(each.lightColour.red, each.grey, 1e-9) << each.name;
        EXPECT_NEAR(each.lightColour.green, each.grey, 1e-9) << each.name;
        EXPECT_NEAR(each.lightColour.blue, each.grey, 1e-9) << each.name;
        EXPECT_EQ(each.lightColour.alpha, 1.0) << each.name;
        EXPECT_EQ(each.darkColour.red, each.token.red) << each.name;
        EXPECT_EQ(each.darkColour.alpha, each.token.alpha) << each.name;
    }
    // The loop compares with the token itself and would follow a change to it; this fixed number
    // would not.
    EXPECT_DOUBLE_EQ(dark.previewGround().alpha, 0.1);
}

} // namespace
} // namespace torvel
