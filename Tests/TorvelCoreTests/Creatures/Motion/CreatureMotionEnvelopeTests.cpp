/*
 * Tests the per-frame motion of a species: hops, breathing, blinking and glancing, and the
 * measured limits that keep it inside its view. The frames come from the envelope, which fits the
 * general curves of the scene maths to one species. Limits and viewports are cached per species,
 * and the computation counters show when the cache was used. The lure serves as the worked example
 * throughout.
 */
#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Motion/CreatureMotionEnvelope.h"
#include "TorvelCore/Creatures/Motion/CreatureSceneMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvel {

namespace {

// Dereferenced without a check, so the registry must hold this species.
const SpeciesSpec& lure() { return *CreatureCast::registrySpecies("lure"); }

} // namespace

TEST(CreatureMotionEnvelope, waitingHopsAreScaledToWhatFitsAboveTheLure) {
    // Time 0.65 in a 3.5 second loop is phase 0.186, close to the 0.1875 where jumpY gives -8. The
    // lure's hop stops at -6 instead. The shake is 0.6 times the sine of 14.86, about 0.45.
    const CreatureSceneFrame top = CreatureMotionEnvelope::waitingFrame(lure(), 0.65);
    EXPECT_DOUBLE_EQ(top.dy, -6);
    EXPECT_DOUBLE_EQ(top.shakeX, 0.6 * std::sin(80 * 0.65 / 3.5));
    EXPECT_EQ(top.eyeScale, 1);

    // Phase 1/7 is the crouch before the hop. A positive dy is downwards, so the body sits lower,
    // wider and shorter, with widened eyes and no shake yet.
    const CreatureSceneFrame crouch = CreatureMotionEnvelope::waitingFrame(lure(), 0.5);
    EXPECT_DOUBLE_EQ(crouch.dy, 1.1428571428571428);
    EXPECT_DOUBLE_EQ(crouch.squashX, 1.0342857142857143);
    EXPECT_DOUBLE_EQ(crouch.squashY, 0.9771428571428571);
    EXPECT_EQ(crouch.eyeScale, 1.3);
    EXPECT_EQ(crouch.shakeX, 0);
}

TEST(CreatureMotionEnvelope, theJoyHopLandsOnceAndRestsOutsideItsWindow) {
    EXPECT_DOUBLE_EQ(CreatureMotionEnvelope::joyHopFrame(lure(), 0.3).dy, -4.982142857142861);
    // The start, the end, a later time and a negative time must give exactly the default frame, so
    // no trace of the hop remains at rest.
    for (const double t : {0.0, 0.6975, 0.8, -0.2}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(CreatureMotionEnvelope::joyHopFrame(lure(), t), CreatureSceneFrame{});
    }
}

TEST(CreatureMotionEnvelope, restFramesBreatheBlinkAndGlance) {
    const CreatureSceneFrame asleep = CreatureMotionEnvelope::sleepFrame(lure(), 0);
    EXPECT_EQ(asleep.dy, 0);
    EXPECT_EQ(asleep.squashX, 0.9);
    EXPECT_EQ(asleep.squashY, 0.9);
    EXPECT_EQ(asleep.blinkPhase, 0.5);
    EXPECT_EQ(CreatureMotionEnvelope::sleepFrame(lure(), 3.6).blinkPhase, 0.15);

    // Over many windows the at-ease eyes glance both ways, never further than 0.7, and never close
    // below 0.12.
    bool left = false, right = false;
    // Takes about 6000 samples with a fixed seed. The limits are asserted on each one, while a
    // glance either way has to turn up just once, because its timing depends on the seed.
    for (double t = 0; t < 300; t += 0.05) {
        const CreatureSceneFrame frame = CreatureMotionEnvelope::atEaseFrame(lure(), t, 7);
        ASSERT_LE(std::abs(frame.faceDX), 0.7);
        ASSERT_GE(frame.blinkPhase, 0.12);
        ASSERT_GE(frame.squashY, 1);
        ASSERT_LE(frame.squashY, 1.02);
        left = left || frame.faceDX < -0.1;
        right = right || frame.faceDX > 0.1;
    }
    EXPECT_TRUE(left && right);
}

TEST(CreatureMotionEnvelope, measuresArtAndFaces) {
    // A run is row, column, width and tone. Columns 3 to 7 and 0 to 1 join into 0 to 7, and rows 2
    // and 5 become 4 to 8, because the art is placed two units down.
    const std::vector<CreatureRun> runs{{2, 3, 4, CreatureTone::body}, {5, 0, 1, CreatureTone::shade}};
    EXPECT_EQ(CreatureMotionEnvelope::artBounds(runs), (CreatureBounds{0, 7, 4, 8}));
    EXPECT_TRUE(CreatureMotionEnvelope::artBounds({}).isEmpty());
    const CreatureFace face{{5, 8, 1, 2}, {9, 8, 1, 2}};
    // The eyes span 5 to 10 across and, with the same two-unit shift, 10 to 12 down. The 0.3
    // widens that above and below but leaves the sides alone.
    EXPECT_EQ(CreatureMotionEnvelope::faceBounds(face, 0.3), (CreatureBounds{5, 10, 10 - 0.3, 12 + 0.3}));

    SpeciesSpec bare = lure();
    bare.id = "bare";
    // With no art or face there is nothing to measure, so the standard viewport and default limits
    // must come back, not an empty box.
    bare.idleArt = bare.workingArt = bare.waitingArt = {};
    bare.idleFace = bare.workingFace = bare.waitingFace = {};
    EXPECT_EQ(CreatureMotionEnvelope::restViewport(bare), CreatureViewportSpec::standard());
    for (const CreatureScene scene : allCreatureScenes) EXPECT_EQ(CreatureMotionEnvelope::walkLimits(scene, bare), CreatureMotionLimits{});
}

TEST(CreatureMotionEnvelope, cachesPerSpeciesAndRecomputesWhenTheValueChanges) {
    SpeciesSpec spec = lure();
    spec.id = "cached-lure";
    // The counters are shared with other tests in the process, so only the increase from here is
    // meaningful. The separate id keeps earlier lure entries from answering.
    const auto viewports = CreatureMotionEnvelope::restViewportComputations();
    const auto limits = CreatureMotionEnvelope::limitsComputations();
    CreatureMotionEnvelope::restViewport(spec);
    CreatureMotionEnvelope::restViewport(spec);
    EXPECT_EQ(CreatureMotionEnvelope::restViewportComputations(), viewports + 1);
    CreatureMotionEnvelope::limits(CreatureScene::waiting, spec);
    CreatureMotionEnvelope::limits(CreatureScene::waiting, spec);
    EXPECT_EQ(CreatureMotionEnvelope::limitsComputations(), limits + 1);

    // One character of a design note is a different species value.
    spec.deviations.push_back("x");
    // The id is unchanged, so a cache looking at the id alone would return the old result. The
    // whole value has to match.
    CreatureMotionEnvelope::restViewport(spec);
    CreatureMotionEnvelope::limits(CreatureScene::waiting, spec);
    EXPECT_EQ(CreatureMotionEnvelope::restViewportComputations(), viewports + 2);
    EXPECT_EQ(CreatureMotionEnvelope::limitsComputations(), limits + 2);
}

TEST(CreatureSceneMath, curvesHitTheirKeys) {
    EXPECT_EQ(CreatureSceneMath::atEaseBreathScale(0), 1);
    EXPECT_DOUBLE_EQ(CreatureSceneMath::atEaseBreathScale(1.575), 1.02);
    for (const double t : {3.6, 4.0, 4.49}) EXPECT_EQ(CreatureSceneMath::atEaseBreathScale(t), 1) << t;
    // An empty key list gives 0 instead of reading a key that is not there, and jumpY is likewise
    // 0 outside its hop.
    EXPECT_EQ(CreatureSceneMath::lerp({}, 3), 0);
    EXPECT_EQ(CreatureSceneMath::jumpY(0.1875), -8);
    for (const double p : {0.63, 0.9, 1.0, 2.0}) EXPECT_EQ(CreatureSceneMath::jumpY(p), 0) << p;
    EXPECT_EQ(CreatureSceneMath::jumpY(-1), 0);
    for (double t = 0; t < 60; t += 0.037) {
        const double bounce = CreatureSceneMath::workBounce(t, lure().rhythm);
        ASSERT_LE(std::abs(bounce), 1.0);
    }
}

} // namespace torvel
