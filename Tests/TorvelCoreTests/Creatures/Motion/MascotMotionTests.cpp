/*
 * Tests the seeded random source and the mascot motions built on it. A draw depends only on its
 * seed, salt and index, so blinks and typing strokes can be worked out for any time without stored
 * state. The motion tests make the same draws themselves and predict from them when the eyes close
 * and which strokes are active.
 */
#include "TorvelCore/Creatures/Motion/MascotMotion.h"
#include "TorvelCore/Creatures/Motion/SeededUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace torvel {

TEST(SeededUnit, isSplitMixOverTheIndexAndTheMixedSeed) {
    // SplitMix64's first output for the state 0: 0xE220A8397B1DCDAF.
    EXPECT_DOUBLE_EQ(seededUnit(0, 0, 0), static_cast<double>(0xE220A8397B1DCDAFULL % 1'000'000ULL) / 1'000'000.0);
    // Seed and salt are joined by exclusive or: 5 with 3 gives 6, the same as 6 with 0, so the
    // draws match.
    EXPECT_EQ(seededUnit(5, 3, 9), seededUnit(6, 0, 9));
    EXPECT_NE(seededUnit(5, 3, 9), seededUnit(5, 3, 10));
    for (std::int64_t n = -50; n < 50; ++n) {
        const double u = seededUnit(0xA11, 0x973D, n);
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 1);
    }
    // NaN and numbers too large for the integer type become 0, since converting them directly is
    // undefined. Negative times round down, so -2.5 falls in window -3 and not -2.
    EXPECT_EQ(windowIndex(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(windowIndex(1e300), 0);
    EXPECT_EQ(windowIndex(-2.5), -3);
}

TEST(MascotMotion, blinksOnceOrTwiceAWindowAndIsOpenOtherwise) {
    for (const std::uint64_t seed : {0ULL, 258ULL, 0xA14ULL}) {
        SCOPED_TRACE(seed);
        for (std::int64_t cycle = 0; cycle < 40; ++cycle) {
            const double u1 = seededUnit(seed, 0, cycle);
            // Each window lasts 4 seconds and a blink starts 0.6 to 3.0 seconds into it. A draw of
            // 0.5 gives 4 * 0.45, or 1.8 seconds.
            const double start = 4.0 * static_cast<double>(cycle) + 4 * (0.15 + 0.6 * u1);
            EXPECT_GE(start - 4.0 * static_cast<double>(cycle), 0.6 - 1e-9);
            EXPECT_LE(start - 4.0 * static_cast<double>(cycle), 3.0 + 1e-9);
            EXPECT_EQ(MascotMotion::blink(start - 0.01, seed), 1);
            // The eye is half shut after 0.028 seconds, shut at 0.056 and half open again at
            // 0.098, so it opens more slowly than it closes.
            EXPECT_NEAR(MascotMotion::blink(start + 0.056, seed), 0, 1e-9);
            EXPECT_NEAR(MascotMotion::blink(start + 0.028, seed), 0.5, 1e-9);
            EXPECT_NEAR(MascotMotion::blink(start + 0.098, seed), 0.5, 1e-9);
            // A separate salt decides on a second blink, which starts 0.22 seconds after the
            // first. At the latest it is shut 3.276 seconds into the window, still before the next
            // one begins.
            const bool twice = seededUnit(seed, 0xB11, cycle) < 0.18;
            EXPECT_EQ(MascotMotion::blink(start + 0.22 + 0.056, seed) < 0.5, twice);
            EXPECT_EQ(MascotMotion::blink(start + 0.18, seed), 1);
        }
        for (double t = 0; t < 40; t += 0.013) {
            const double open = MascotMotion::blink(t, seed);
            ASSERT_GE(open, 0);
            ASSERT_LE(open, 1);
        }
    }
}

TEST(MascotMotion, typingStrokesChangeOnlyAtWholeCadences) {
    EXPECT_EQ(MascotMotion::typingStroke(0, 0.17, 0xA12).slot, 0);
    EXPECT_EQ(MascotMotion::typingStroke(0.1699, 0.17, 0xA12).slot, 0);
    int active = 0;
    for (std::int64_t slot = 0; slot < 1000; ++slot) {
        const double t = static_cast<double>(slot) * 0.17;
        // Samples just inside both ends of the slot, because rounding could put a time right on
        // the boundary into either slot.
        const MascotMotion::TypingStroke early = MascotMotion::typingStroke(t + 0.01, 0.17, 0xA12);
        const MascotMotion::TypingStroke late = MascotMotion::typingStroke(t + 0.16, 0.17, 0xA12);
        ASSERT_EQ(early, late);
        ASSERT_EQ(early.slot, slot);
        ASSERT_EQ(early.active, seededUnit(0xA12, 0, slot) > 0.18);
        active += early.active ? 1 : 0;
    }
    // Strokes are active when the draw exceeds 0.18, so about 820 of 1000 are expected. The bounds
    // allow 60 either way.
    EXPECT_GT(active, 760);
    EXPECT_LT(active, 880);
}

} // namespace torvel
