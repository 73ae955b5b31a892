/*
 * Checks which scene a status leads to, and what the work, alert and rest scenes and the small
 * overlay glyphs draw at given times. A canvas call returns an ordered list that starts with the
 * shadow and goes on to any desk, the art, the eyes and, in the alert scene, the mark. The tests
 * pick items by that order and compare them with positions worked out from the species' art and
 * the motion frame. The halo and the floating glyphs are checked as plain functions of time.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Motion/CreatureMotionEnvelope.h"
#include "TorvelCore/Creatures/Scenes/CreatureViewScenes.h"
#include "TorvelCore/Creatures/Scenes/MascotOverlayArt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvel {

namespace {

// The id has to be a registered one, because the pointer from the registry is dereferenced at
// once.
const SpeciesSpec& species(const char* id) { return *CreatureCast::registrySpecies(id); }

} // namespace

TEST(CreatureViewScenes, scenesFollowTheStatus) {
    using enum MascotAgentStatus;
    using S = CreatureViewScene;
    EXPECT_EQ(CreatureViewScenes::choose(running, true, 0.2), S::work);
    EXPECT_EQ(CreatureViewScenes::choose(processing, false, std::nullopt), S::work);
    EXPECT_EQ(CreatureViewScenes::choose(waitingQuestion, true, std::nullopt), S::alert);
    // The second argument outranks the third when idle: without it the creature sleeps even though
    // a hop time is given. With it, the presence of a hop time decides between hopping and
    // resting.
    EXPECT_EQ(CreatureViewScenes::choose(idle, false, 0.2), S::sleep);
    EXPECT_EQ(CreatureViewScenes::choose(idle, true, std::nullopt), S::atEase);
    EXPECT_EQ(CreatureViewScenes::choose(idle, true, 0.2), S::joyHop);
    EXPECT_EQ(CreatureViewScenes::interval(S::work), 0.03);
    EXPECT_EQ(CreatureViewScenes::interval(S::atEase), 0.12);
    // A hop has no fixed tick, unlike the other scenes asked about here.
    EXPECT_EQ(CreatureViewScenes::interval(S::joyHop), std::nullopt);
    // lift 0.75 × 8 × 42/15, rounded up, plus one.
    EXPECT_EQ(CreatureViewScenes::joyHopHeadroom(species("lure"), 42, 0.1), 18);
    EXPECT_EQ(CreatureViewScenes::joyHopHeadroom(species("lure"), 42, std::nullopt), std::nullopt);
}

TEST(CreatureViewScenes, theWorkSceneSitsAtItsDeskWithOneKeyLit) {
    const SpeciesSpec& lure = species("lure");
    const CreatureDrawList list = CreatureViewScenes::workCanvas(lure, 32, 32, 0.35);
    ASSERT_EQ(list.size(), 1 + 14 + lure.workingArt.size() + 2);
    EXPECT_EQ(list[0].rect, (CreatureRect{3.5 * 2, (16 - 3) * 2 + 2, 16, 2}));
    EXPECT_EQ(list[0].opacity, 0.35);
    EXPECT_EQ(list[1].rect, (CreatureRect{0, 22, 32, 10}));
    EXPECT_EQ(list[1].colour, lure.palette.kbBase);
    EXPECT_DOUBLE_EQ(list[2].rect.y, 23.1);
    // Item 14 is the lit key, the last of the desk's fills; the keys themselves start at item 2,
    // after the shadow and the slab.
    const auto lit = [&](double t) { return CreatureViewScenes::workCanvas(lure, 32, 32, t)[14].rect; };
    EXPECT_EQ(lit(0.35), list[2 + 3].rect);
    EXPECT_EQ(lit(0.95), list[2 + 9].rect);
    EXPECT_EQ(lit(1.25), list[2].rect);
    // In floating point 0.3 / 0.1 falls just short of 3, so key 2 is still the lit one at that
    // instant.
    EXPECT_EQ(CreatureViewScenes::litKey(0.3), 2);
    EXPECT_EQ(CreatureViewScenes::litKey(0), 0);
    // The eyes never close below a tenth, nor thinner than the 0.3 slit.
    for (double t = 0; t < 8; t += 0.01) {
        const CreatureDrawList frame = CreatureViewScenes::workCanvas(lure, 32, 32, t);
        ASSERT_GE(frame.back().rect.height, 0.2 * 2 * 1 - 1e-9);
    }
}

TEST(CreatureViewScenes, theAlertMarkPopsShowsTheAlertEyesAndHidesAgain) {
    const SpeciesSpec& lure = species("lure");
    // Takes p as a share of the 3.5 alert cycle, so the moments below read as fractions.
    const auto at = [&](double p) { return CreatureViewScenes::alertCanvas(lure, 32, 32, p * 3.5); };
    // Shadow, art and two eyes. The mark adds two more items at the end, so base - 1 is the right
    // eye whether or not the mark shows.
    const std::size_t base = 1 + lure.waitingArt.size() + 2;
    EXPECT_EQ(at(0).size(), base);
    EXPECT_EQ(at(0).back().colour, lure.palette.eye);
    const CreatureDrawList popped = at(0.03);
    ASSERT_EQ(popped.size(), base + 2);
    EXPECT_EQ(popped.back().colour, lure.palette.alert);
    // The mark overshoots as it pops: 2 units × 1.3 × 2 points a unit is 5.2.
    EXPECT_DOUBLE_EQ(popped[popped.size() - 2].rect.width, 2 * 1.3 * 2);
    EXPECT_EQ(popped[popped.size() - 3].colour, lure.palette.alert);
    // These four samples close in on the two colour changes, near 0.012 and 0.592 of the cycle,
    // from either side.
    EXPECT_EQ(at(0.011)[base - 1].colour, lure.palette.eye);
    EXPECT_EQ(at(0.013)[base - 1].colour, lure.palette.alert);
    EXPECT_EQ(at(0.591)[base - 1].colour, lure.palette.alert);
    EXPECT_EQ(at(0.593)[base - 1].colour, lure.palette.eye);
    EXPECT_EQ(at(0.7).size(), base);
    // The shake moves the creature, never the shadow or the mark.
    const double t = 0.3 * 3.5;
    const CreatureSceneFrame frame = CreatureMotionEnvelope::waitingFrame(lure, t);
    // Without a real shake at this moment the position checks below would prove nothing.
    ASSERT_NE(frame.shakeX, 0);
    const CreatureDrawList shaking = CreatureViewScenes::alertCanvas(lure, 32, 32, t);
    const CreatureRun& first = lure.waitingArt.front();
    EXPECT_NEAR(shaking[1].rect.x, (((static_cast<double>(first.col) - 7.5) * frame.squashX + 7.5) + frame.shakeX) * 2, 1e-9);
    // A creature in the air has a negative dy, and the shadow narrows by 4 percent for each unit
    // of height. At dy = -2 it would be 8 × 0.92 = 7.36 wide.
    const double shadow = 8 * (1 - (frame.dy < 0 ? 0.04 * -frame.dy : 0));
    EXPECT_NEAR(shaking[0].rect.x, (7.5 - shadow / 2) * 2, 1e-9);
    EXPECT_NEAR(shaking.back().rect.x, 13 * 2, 1e-9);
}

TEST(CreatureViewScenes, theHaloPulsesFromTheAskInWallClockTime) {
    EXPECT_EQ(CreatureViewScenes::haloOpacity(100, std::nullopt, 1), 0);
    // A speed of 0 gives no halo; the time is divided by the speed, so this case needs an answer
    // of its own.
    EXPECT_EQ(CreatureViewScenes::haloOpacity(100, 50, 0), 0);
    EXPECT_EQ(CreatureViewScenes::haloOpacity(0, 50, 1), 0);
    EXPECT_NEAR(CreatureViewScenes::haloOpacity(50.25, 50, 1), 0.06, 1e-12);
    EXPECT_NEAR(CreatureViewScenes::haloOpacity(50.5, 50, 1), 0.12, 1e-12);
    EXPECT_NEAR(CreatureViewScenes::haloOpacity(50.75, 50, 1), 0.06, 1e-12);
    EXPECT_NEAR(CreatureViewScenes::haloOpacity(51, 50, 1), 0, 1e-12);
    // Twice the speed moves t twice as fast; the halo keeps to the wall clock.
    EXPECT_NEAR(CreatureViewScenes::haloOpacity(2 * 50.25, 50, 2), 0.06, 1e-12);
}

TEST(CreatureViewScenes, restScenesKeepTheShadowStillAndTheEyesOpen) {
    const SpeciesSpec& lure = species("lure");
    const CreatureDrawList a = CreatureViewScenes::sleepCanvas(lure, 42, 42, 0);
    const CreatureDrawList b = CreatureViewScenes::sleepCanvas(lure, 42, 42, 1.7);
    EXPECT_EQ(a[0], b[0]);
    // Item 1 is the first run of the art: the breath moves the body while the shadow under it
    // stays.
    EXPECT_NE(a[1].rect.y, b[1].rect.y);
    // A closed eye is still a 0.3-unit slit, from the open eye's middle line.
    SpeciesSpec blinking = lure;
    const CreatureStageLayout layout = CreatureStageLayout::rest(lure, 42, 42);
    CreatureSceneFrame shut;
    shut.blinkPhase = 0;
    CreatureDrawList eyes;
    CreatureRasterizer::addEyes(eyes, lure.idleFace, lure.palette.eye, lure.footWorldY, shut, layout);
    EXPECT_DOUBLE_EQ(eyes[0].rect.height, 0.3 * layout.s);
    // The eye is open at art row 8. Adding 2 turns that into a world row for this foot, and 0.5 is
    // half the eye's height.
    EXPECT_DOUBLE_EQ(eyes[0].rect.y, layout.place(5, 8 + 2.5, 1, 0).y);
    shut.faceDX = 0.5;
    CreatureDrawList moved;
    CreatureRasterizer::addEyes(moved, lure.idleFace, lure.palette.eye, lure.footWorldY, shut, layout);
    EXPECT_NEAR(moved[0].rect.x - eyes[0].rect.x, 0.5 * layout.s, 1e-9);
    // A species without art draws only its shadow and two eyes.
    blinking.id = "no-art";
    blinking.idleArt = {};
    // With the art emptied the list must shrink to these three items and not fail on the missing
    // runs.
    EXPECT_EQ(CreatureViewScenes::atEaseCanvas(blinking, 42, 42, 0, 0).size(), 3u);
}

TEST(CreatureViewScenes, sleepingGlyphsRiseFromTheirPhase) {
    for (int i = 0; i < 3; ++i) {
        const CreatureFloatingZ z = CreatureViewScenes::floatingZ(0, i, 42);
        EXPECT_DOUBLE_EQ(z.fontSize, 0.18 * 42);
        EXPECT_DOUBLE_EQ(z.opacity, 0.7 - 0.1 * i);
        EXPECT_DOUBLE_EQ(z.offsetY, -42 * 0.15);
        EXPECT_DOUBLE_EQ(z.offsetX, 42 * (0.08 + 0.06 * i));
    }
    // Full strength lasts for 80 percent of the 2.8 cycle. At that point the opacity is 0.7 × 0.7
    // = 0.49, and it then fades to 0.
    EXPECT_NEAR(CreatureViewScenes::floatingZ(0.8 * 2.8 + 1e-9, 0, 42).opacity, 0.7 * 0.7, 1e-6);
    // Sampled just before 2.8, because at 2.8 itself the cycle starts again at the bottom.
    EXPECT_NEAR(CreatureViewScenes::floatingZ(2.8 - 1e-9, 0, 42).opacity, 0, 1e-6);
    // 0.18 × 20 would be 3.6, so the font size is held at its minimum of 6.
    EXPECT_EQ(CreatureViewScenes::floatingZ(0, 0, 20).fontSize, 6);
}

TEST(MascotOverlayArt, glyphsAndSparksSitInTheTopLeftCorner) {
    // Pixels are column first, then row: a stroke down column 2 in rows 0 to 2, a gap, and a dot
    // in row 4.
    EXPECT_EQ(MascotOverlayArt::pixels(MascotOverlayArt::glyphRows(MascotOverlay::permission)),
              (std::vector<MascotOverlayArt::GlyphPixel>{{2, 0}, {2, 1}, {2, 2}, {2, 4}}));
    EXPECT_EQ(MascotOverlayArt::pixels(MascotOverlayArt::glyphRows(MascotOverlay::error)).size(), 9u);
    EXPECT_EQ(MascotOverlayArt::pixels(MascotOverlayArt::glyphRows(MascotOverlay::seal)).size(), 7u);
    EXPECT_TRUE(MascotOverlayArt::pixels({}).empty());
    EXPECT_TRUE(MascotOverlayArt::glyph(MascotOverlay::celebrate, 42, MascotOverlayArt::alertC()).empty());

    const CreatureDrawList question = MascotOverlayArt::glyph(MascotOverlay::question, 42, MascotOverlayArt::alertC());
    ASSERT_EQ(question.size(), 9u);
    // One glyph cell is 42 / 16 = 2.625 points. The backing reaches half a cell beyond the
    // five-cell grid on each side, so it is 6 cells, or 15.75 points, wide.
    EXPECT_EQ(question[0].rect, (CreatureRect{-0.5 * 42 / 16, -0.5 * 42 / 16, 6 * 42.0 / 16, 6 * 42.0 / 16}));
    EXPECT_EQ(question[0].opacity, 0.7);
    // The cell under (6.5, 11.5) of a 42-point glyph is lit.
    EXPECT_TRUE(std::any_of(question.begin() + 1, question.end(), [](const CreatureDrawItem& cell) {
        return cell.rect.x <= 6.5 && cell.rect.maxX() > 6.5 && cell.rect.y <= 11.5 && cell.rect.maxY() > 11.5;
    }));

    const auto dots = MascotOverlayArt::sparks(0, false, MascotOverlayArt::sparkAnchors());
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_DOUBLE_EQ(dots[0].opacity, 1.0);
    EXPECT_DOUBLE_EQ(dots[1].opacity, 0.12);
    EXPECT_DOUBLE_EQ(dots[2].opacity, 0.12);
    const CreatureDrawList star = MascotOverlayArt::sparkCanvas(0, true, 32);
    ASSERT_EQ(star.size(), 5u);
    // At size 32 a unit is 2 points, so the first piece is one unit square at (2, 2.5).
    EXPECT_EQ(star[0].rect, (CreatureRect{2 * 2, 2.5 * 2, 2, 2}));
    EXPECT_EQ(star[0].opacity, 1);
}

} // namespace torvel
