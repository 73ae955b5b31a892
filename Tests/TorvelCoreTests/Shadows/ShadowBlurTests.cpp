/*
 * Checks the shadow blur by its weights and by the masks it casts. A blur is built from a radius,
 * a sample count and a spread, and cast returns a mask grown by reach() on each side. The expected
 * pixels are worked out from weights() and gain(), with one horizontal and one vertical share per
 * pixel, so a fault in either pass shows up as a wrong value. Single dots expose the kernel
 * itself, while a filled block shows the edge and the limit at full coverage.
 */
#include "TorvelCore/Shadows/ShadowBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

using namespace torvel;

namespace {

// The 0.0 start makes the sum run in double, which the 1e-6 tolerances below need.
double sum(const AlphaMask& mask) { return std::accumulate(mask.alpha.begin(), mask.alpha.end(), 0.0); }

// Sets one pixel in a clear square, at row size / 2 and column size / 2. With size 5 that is index
// 2 * 5 + 2 = 12, and an odd size puts it exactly in the middle.
AlphaMask dot(int size, float coverage) {
    AlphaMask mask = AlphaMask::clear(size, size);
    mask.alpha[static_cast<std::size_t>(size / 2) * static_cast<std::size_t>(size) + static_cast<std::size_t>(size / 2)] =
        coverage;
    return mask;
}

} // namespace

TEST(ShadowBlur, weighsItsTapsByAGaussianThatWidensWithTheRadius) {
    const struct {
        double radius;
        int samples;
        int each;
        double deviation;
    } cases[] = {{4, 9, 4, 1.5}, {8, 17, 8, 2.7}, {5, 11, 5, 1.8}, {2, 5, 2, 0.9}, {0, 1, 0, 0.3}, {3, 6, 3, 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const ShadowBlur blur{c.radius, c.samples, 0};
        EXPECT_EQ(blur.tapsEachSide(), c.each);
        EXPECT_NEAR(blur.deviation(), c.deviation, 0.001);
        const std::vector<double> weights = blur.weights();
        ASSERT_EQ(weights.size(), static_cast<std::size_t>(2 * c.each + 1));
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1, 1e-12);
        for (int i = 1; i <= c.each; ++i) {
            const auto centre = static_cast<std::size_t>(c.each);
            EXPECT_DOUBLE_EQ(weights[centre - static_cast<std::size_t>(i)], weights[centre + static_cast<std::size_t>(i)]);
            // Dividing by the centre weight cancels the normalisation and leaves the bare Gaussian
            // falloff to compare.
            EXPECT_NEAR(weights[centre + static_cast<std::size_t>(i)] / weights[centre],
                        std::exp(-i * i / (2 * c.deviation * c.deviation)), 1e-4);
        }
        // The reach follows the radius alone, not the number of taps.
        EXPECT_EQ(blur.reach(), static_cast<int>(std::ceil(c.radius)));
    }
}

TEST(ShadowBlur, aLonePixelSpreadsAsTheDirectGaussianInBothDirections) {
    const ShadowBlur blur{4, 9, 0};
    const AlphaMask shadow = blur.cast(dot(5, 0.25F));
    // A reach of 4 on each side makes 5 + 2 * 4 = 13.
    ASSERT_EQ(shadow.width, 13);
    ASSERT_EQ(shadow.height, 13);
    const std::vector<double> weights = blur.weights();
    const double gain = blur.gain();
    EXPECT_NEAR(gain, 1 / 0.98, 1e-12);
    // The source's middle pixel (2, 2) lands at (6, 6); each pass scales its share by the gain.
    for (int y = 0; y < shadow.height; ++y) {
        for (int x = 0; x < shadow.width; ++x) {
            const int dx = x - 6;
            const int dy = y - 6;
            // Four taps over a radius of 4 land exactly one pixel apart, so dx + 4 is directly the
            // index of the weight. Beyond 4 pixels no tap reaches the dot.
            const double expected = std::abs(dx) > 4 || std::abs(dy) > 4
                                        ? 0
                                        : 0.25 * weights[static_cast<std::size_t>(dx + 4)] * weights[static_cast<std::size_t>(dy + 4)] * gain * gain;
            EXPECT_NEAR(shadow.at(x, y), expected, 1e-6) << x << "," << y;
            EXPECT_FLOAT_EQ(shadow.at(x, y), shadow.at(12 - x, y));
            // Swapping x and y must change nothing, which holds only if both passes use the same
            // weights and gain.
            EXPECT_FLOAT_EQ(shadow.at(x, y), shadow.at(y, x));
        }
    }
    EXPECT_NEAR(sum(shadow), 0.25 * gain * gain, 1e-6) << "nothing is lost or made but the gain";
}

TEST(ShadowBlur, tapsFartherApartThanAPixelSampleBetweenThePixels) {
    // Two taps a side over a radius of 4: every second pixel.
    const AlphaMask stepped = ShadowBlur{4, 5, 0}.cast(dot(1, 0.5F));
    // The mask is 9 wide with the dot at 4, so the taps land on 0, 2, 4, 6 and 8 and leave the odd
    // columns empty.
    for (int x = 0; x < stepped.width; ++x) EXPECT_EQ(stepped.at(x, 4) > 0, x % 2 == 0) << x;
    // One tap a side at 1.5: halfway between the pixels 1 and 2 from the centre.
    const ShadowBlur half{1.5, 3, 0};
    // The reach rounds 1.5 up to 2, so a single pixel becomes 5 wide with its centre at 2.
    const AlphaMask between = half.cast(dot(1, 0.5F));
    ASSERT_EQ(between.width, 5);
    const double side = half.weights()[0] * half.gain();
    const double centre = half.weights()[1] * half.gain();
    EXPECT_NEAR(between.at(2, 2), 0.5 * centre * centre, 1e-6);
    // A tap halfway between two pixels takes half from each, so the dot's 0.5 arrives as 0.25 in
    // both neighbouring columns.
    EXPECT_NEAR(between.at(1, 2), 0.25 * side * centre, 1e-6);
    EXPECT_NEAR(between.at(0, 2), 0.25 * side * centre, 1e-6);
    EXPECT_NEAR(sum(between), 0.5 * half.gain() * half.gain(), 1e-6);
}

TEST(ShadowBlur, aCoveredAreaStaysFullInsideAndFadesPastItsEdge) {
    AlphaMask block = AlphaMask::clear(20, 20);
    block.alpha.assign(block.alpha.size(), 1.0F);
    const ShadowBlur blur{5, 11, 0};
    const AlphaMask shadow = blur.cast(block);
    ASSERT_EQ(shadow.width, 30);
    // The gain of 1 / 0.98 in two passes would lift the inside to about 1.04, so this value shows
    // that coverage is limited to 1.
    EXPECT_FLOAT_EQ(shadow.at(15, 15), 1) << "held at full";
    EXPECT_LT(shadow.at(0, 15), 0.01) << "only the farthest tap reaches it";
    float previous = 1;
    for (int x = 5; x >= 0; --x) {
        EXPECT_LT(shadow.at(x, 15), previous) << x;
        previous = shadow.at(x, 15);
    }
    const double gain = ShadowBlur{5, 11, 0}.gain();
    // Columns 4 and 5 lie on either side of the block's edge, which starts at 5. Their shares of
    // the weights add up to 1, so their mean is one half before the gain.
    EXPECT_NEAR((shadow.at(4, 15) + shadow.at(5, 15)) / 2, 0.5 * gain * gain, 1e-6) << "half across the source's edge";
}

TEST(ShadowBlur, spreadPushesTheSoftEdgeToFull) {
    AlphaMask block = AlphaMask::clear(20, 20);
    block.alpha.assign(block.alpha.size(), 1.0F);
    float previous = 0;
    for (double spread : {0.0, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(spread);
        const AlphaMask shadow = ShadowBlur{5, 11, spread}.cast(block);
        EXPECT_GT(shadow.at(2, 15), previous);
        previous = shadow.at(2, 15);
    }
    // Full spread divides by 0.02 where no spread divides by 0.98. The extra parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_NEAR((ShadowBlur{5, 11, 1}.gain()), 50, 1e-9);
    EXPECT_NEAR((ShadowBlur{5, 11, 3}.gain()), 50, 1e-9) << "spread is held at 1";
    // Two pixels outside the block only the outer taps find coverage, but fifty times their share
    // is well past 1.
    EXPECT_FLOAT_EQ((ShadowBlur{5, 11, 1}.cast(block).at(3, 15)), 1);
}

TEST(ShadowBlur, noTapsLeavesTheCoverageScaledByTheGain) {
    // Radius 0 has one weight of 1 and no reach, so the size stays 3 and just the two gains act:
    // 0.49 / 0.98 / 0.98 is about 0.51.
    const AlphaMask shadow = ShadowBlur{0, 1, 0}.cast(dot(3, 0.49F));
    ASSERT_EQ(shadow.width, 3);
    EXPECT_NEAR(shadow.at(1, 1), 0.49 / 0.98 / 0.98, 1e-6);
    EXPECT_EQ(shadow.at(0, 0), 0);
}
