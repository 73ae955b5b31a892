/*
 * Checks the rules that turn a control's state into its look, as plain calls without a window or
 * an event loop. Most expectations go to static functions that map flags to a colour, a face or an
 * animation. The done moment keeps state, its last token and when it started, so its test feeds it
 * tokens in order and hands it made-up times instead of waiting for a clock.
 */
#include "Torvel/Chrome/DismissButton.h"
#include "Torvel/Chrome/DoneMomentLayer.h"
#include "Torvel/Chrome/GlassSwitchStyle.h"
#include "Torvel/Chrome/KeyLamp.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Chrome/MachinedKeyStyle.h"
#include "Torvel/Panel/Motion/NotchAnimation.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Handed to the label function as its text lookup. It names the language itself, so the labels do
// not depend on the language the shared L10n is set to.
std::string english(std::string_view key) { return L10n::text(key, "en"); }

} // namespace

TEST(MachinedKeyStyle, inksItsCaptionByRoleAndHover) {
    struct Case {
        bool primary;
        bool hovering;
        ThemeColor ink;
        ThemeColor border;
    };
    // The four rows cross role with hover: a primary key keeps its ink under the pointer, while
    // the border changes with hover alone, whatever the role.
    const std::vector<Case> cases{
        {false, false, TorvelTheme::textSecondary, TorvelTheme::wellInsetRing},
        {false, true, TorvelTheme::textPrimary, TorvelTheme::restStroke},
        {true, false, TorvelTheme::inkAsk, TorvelTheme::wellInsetRing},
        {true, true, TorvelTheme::inkAsk, TorvelTheme::restStroke},
    };
    for (const Case& each : cases) {
        const MachinedKeyStyle style{KeyLamp::none(), each.primary};
        EXPECT_EQ(style.verbInk(each.hovering), each.ink);
        EXPECT_EQ(MachinedKeyStyle::border(each.hovering), each.border);
    }
    EXPECT_EQ(MachinedKeyStyle::opacity(true), 0.7);
    EXPECT_EQ(MachinedKeyStyle::opacity(false), 1.0);
    EXPECT_EQ(MachinedKeyStyle::hoverAnimation(), NotchAnimation::micro);
}

TEST(MachinedKeyStyle, lampsGlowOnlyWhenLitAndNoLampTakesNoRoom) {
    const ThemeColor halfGreen = TorvelTheme::working.withAlpha(0.5);
    const KeyLamp lit = KeyLamp::lit(halfGreen);
    EXPECT_EQ(lit.color(), halfGreen) << "the lamp fills at its own alpha";
    // The glow takes the lamp's hue but an alpha of its own. Scaled by the lamp's 0.5 it would
    // come out as 0.425, not 0.85.
    EXPECT_EQ(lit.glow(), TorvelTheme::working.withAlpha(0.85));
    EXPECT_TRUE(lit.takesRoom());

    const KeyLamp ring = KeyLamp::ring(TorvelTheme::needsYou);
    EXPECT_EQ(ring.color(), TorvelTheme::needsYou);
    // A ring has a colour and takes room like a lit lamp, but has no glow at all.
    EXPECT_EQ(ring.glow(), std::nullopt);
    EXPECT_TRUE(ring.takesRoom());

    EXPECT_EQ(KeyLamp::none().color(), std::nullopt);
    EXPECT_FALSE(KeyLamp::none().takesRoom());
    // The kind of lamp counts in the comparison, so two lamps of the same colour can still differ.
    EXPECT_NE(KeyLamp::lit(halfGreen), KeyLamp::ring(halfGreen));
}

TEST(GlassSwitchStyle, lightsAndSlidesWhenOnAndJumpsUnderReducedMotion) {
    EXPECT_EQ(GlassSwitchStyle::face(true), GlassSwitchStyle::Face::lit);
    EXPECT_EQ(GlassSwitchStyle::face(false), GlassSwitchStyle::Face::unlit);
    EXPECT_TRUE(GlassSwitchStyle::knobAtTrailingEdge(true));
    EXPECT_FALSE(GlassSwitchStyle::knobAtTrailingEdge(false));
    EXPECT_EQ(GlassSwitchStyle::animation(false), NotchAnimation::micro);
    // No animation at all stands for an immediate jump, which is what reduced motion asks for.
    EXPECT_EQ(GlassSwitchStyle::animation(true), std::nullopt);
    EXPECT_EQ(GlassSwitchStyle::unlitHue(), TorvelTheme::textSecondary);
}

TEST(DismissButton, showsTheCrossOnlyOnAHoveredCardAndNamesItsZone) {
    using Presentation = DismissButton::Presentation;
    // The first flag is hovering, the second whether a slot is reserved. Hovering wins over the
    // slot; without it, a reserved slot stays as empty room, and with neither flag there is
    // nothing.
    EXPECT_EQ(DismissButton::presentation(true, false), Presentation::button);
    EXPECT_EQ(DismissButton::presentation(true, true), Presentation::button);
    EXPECT_EQ(DismissButton::presentation(false, true), Presentation::emptySlot);
    EXPECT_EQ(DismissButton::presentation(false, false), Presentation::nothing);
    EXPECT_EQ(DismissButton::crossColor(true), TorvelTheme::textPrimary);
    EXPECT_EQ(DismissButton::crossColor(false), TorvelTheme::textSecondary);
    EXPECT_EQ(DismissButton::accessibilityLabel(DismissButton::Zone::needsYou, english), "Dismiss from Needs you");
    EXPECT_EQ(DismissButton::accessibilityLabel(DismissButton::Zone::justDone, english), "Dismiss from Just done");
}

TEST(DoneMomentLayer, restsAtTheEndAndReplaysFromTheStartOnEachNewToken) {
    const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);
    // The layer is built with token 4, so observing 4 again below is no change and leaves it at
    // its settled end.
    DoneMomentLayer layer(DoneMomentPartKind::footLight, 4);
    EXPECT_EQ(layer.time(t0), DoneMomentLayer::duration) << "never triggered: the settled end";
    layer.observeToken(4, t0);
    EXPECT_EQ(layer.time(t0), DoneMomentLayer::duration) << "the first token triggers nothing";

    layer.observeToken(5, t0);
    EXPECT_EQ(layer.time(t0), 0);
    EXPECT_DOUBLE_EQ(layer.time(addingSeconds(t0, 0.75)), 0.75);
    // Were the same token to restart the run at t0 + 1, the time at t0 + 1.5 would be 0.5 and not
    // 1.5.
    layer.observeToken(5, addingSeconds(t0, 1));
    EXPECT_DOUBLE_EQ(layer.time(addingSeconds(t0, 1.5)), 1.5) << "the same token does not restart";
    layer.observeToken(6, addingSeconds(t0, 1.5));
    EXPECT_EQ(layer.time(addingSeconds(t0, 1.5)), 0) << "a new token mid-run restarts it";
    // The last run began at t0 + 1.5, so 7.5 seconds have passed here; the time is held at the
    // duration and does not run on.
    EXPECT_EQ(layer.time(addingSeconds(t0, 9)), DoneMomentLayer::duration);

    // The live run would stand at about 0.1 at this moment, but a given preview time replaces it.
    // The next line shows that a preview time past the end is held at the duration too.
    EXPECT_EQ(layer.timeToDraw(0.0, addingSeconds(t0, 1.6)), 0) << "a preview stands at its own time";
    EXPECT_EQ(layer.timeToDraw(5.0, t0), DoneMomentLayer::duration);
    // A light is drawn when the first flag is set or when a preview time is given; with neither it
    // is left out.
    EXPECT_TRUE(DoneMomentLayer::drawsLight(false, 1.0));
    EXPECT_FALSE(DoneMomentLayer::drawsLight(false, std::nullopt));
    EXPECT_TRUE(DoneMomentLayer::drawsLight(true, std::nullopt));
}

TEST(DoneMomentLayer, eachLayerDrawsItsOwnLightOfTheCurve) {
    const DoneMomentLayer foot(DoneMomentPartKind::footLight, 0);
    const DoneMomentLayer edge(DoneMomentPartKind::edge, 0);
    const DoneMomentLayer glow(DoneMomentPartKind::glow, 0);
    EXPECT_NEAR(foot.intensity(0.4), 0.42, 1e-9);
    EXPECT_NEAR(edge.intensity(0.2), 1, 1e-9);
    // Compared with the curve itself, so this holds the layer to the curve's glow value without
    // fixing a number for it.
    EXPECT_NEAR(glow.intensity(0.2), DoneMomentCurve::frame(0.2).glow, 1e-12);
    EXPECT_LT(glow.intensity(0.2), 1) << "the glow is still rising while the edge is full";
    EXPECT_NEAR(foot.intensity(DoneMomentLayer::duration), DoneMomentCurve::end.footGlow, 1e-12);
    // The edge goes out completely at the end, while the foot light above keeps the curve's final
    // foot glow.
    EXPECT_EQ(edge.intensity(DoneMomentLayer::duration), 0);
}
