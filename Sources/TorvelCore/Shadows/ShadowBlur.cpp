/*
 * Blurs a coverage mask into a shadow in two one-dimensional passes. cast() works out the taps and
 * the gain once, runs blurLine over the rows into a wider intermediate mask, then over that mask's
 * columns into the final one. Both passes share the same taps, and each adds the reach to both
 * ends of its line.
 */
#include "TorvelCore/Shadows/ShadowBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace torvel {

namespace {

struct Tap {
    int offset = 0;      // whole pixels from the sampled position
    double fraction = 0; // how far on towards the next pixel
    double weight = 0;
};

// Spreads the taps evenly from -radius to +radius and pairs each with its weight, so the loop must
// run in the same order as weights(). Radius 3 with 5 samples gives a step of 1.5; the leftmost
// but one tap lies at -1.5, stored as offset -2 and fraction 0.5. Rounding down rather than
// towards zero keeps the fraction from going negative.
std::vector<Tap> taps(const ShadowBlur& blur) {
    const int each = blur.tapsEachSide();
    const double step = each > 0 ? blur.radius / each : 0;
    const std::vector<double> weights = blur.weights();
    std::vector<Tap> found;
    found.reserve(weights.size());
    for (int i = -each; i <= each; ++i) {
        const double at = i * step;
        const double whole = std::floor(at);
        found.push_back(Tap{static_cast<int>(whole), at - whole, weights[static_cast<std::size_t>(i + each)]});
    }
    return found;
}

// One pass along a line of `count` values a `stride` apart, into a line `reach` longer at each end.
void blurLine(const float* from, int count, std::ptrdiff_t stride, float* into, std::ptrdiff_t intoStride, int reach,
              const std::vector<Tap>& line, double gain) {
    // Positions beyond the line count as uncovered, which lets the shadow fade out past the
    // source's edge.
    auto value = [&](int index) -> double {
        return index < 0 || index >= count ? 0.0 : static_cast<double>(from[index * stride]);
    };
    for (int out = 0; out < count + 2 * reach; ++out) {
        // The output line begins `reach` pixels before the source, so source pixel 0 lands at
        // output index `reach`.
        const int at = out - reach;
        double sum = 0;
        for (const Tap& tap : line) {
            const int pixel = at + tap.offset;
            const double sampled = tap.fraction == 0 ? value(pixel)
                                                     : value(pixel) * (1 - tap.fraction) + value(pixel + 1) * tap.fraction;
            sum += tap.weight * sampled;
        }
        into[out * intoStride] = static_cast<float>(std::clamp(sum * gain, 0.0, 1.0));
    }
}

} // namespace

// Radius 4 gives about 1.5. The lower bound keeps the divisor in weights() above zero.
double ShadowBlur::deviation() const { return std::max(0.00001, (radius + 1.0) / 3.3333); }

// Integer division makes 8 and 9 samples alike: four taps a side, nine in total. With one sample
// or fewer only the centre is left.
int ShadowBlur::tapsEachSide() const { return std::max(0, samples / 2); }

std::vector<double> ShadowBlur::weights() const {
    const int each = tapsEachSide();
    const double d = deviation();
    std::vector<double> found;
    double sum = 0;
    for (int i = -each; i <= each; ++i) {
        // The distance is counted in taps, not pixels; the two agree when the radius equals the
        // number of taps on a side.
        found.push_back(std::exp(-(i * i) / (2 * d * d)));
        sum += found.back();
    }
    for (double& weight : found) weight /= sum;
    return found;
}

double ShadowBlur::gain() const {
    // The effect divides by a "thickness" that the spread takes from 0.98 down to 0.02.
    const double thickness = std::clamp(1 - std::clamp(spread, 0.0, 1.0) * 0.98, 0.02, 0.98);
    // Spread 0 gives a gain of about 1.02, 0.5 about 1.96 and 1 gives 50.
    return 1 / thickness;
}

int ShadowBlur::reach() const { return std::max(0, static_cast<int>(std::ceil(radius))); }

AlphaMask ShadowBlur::cast(const AlphaMask& source) const {
    const int pad = reach();
    const std::vector<Tap> line = taps(*this);
    const double boost = gain();
    const int wide = source.width + 2 * pad;
    // Only the width grows in this pass: a 10 × 6 source with a reach of 4 becomes 18 × 6 here and
    // 18 × 14 after the second pass.
    AlphaMask across = AlphaMask::clear(wide, source.height);
    for (int y = 0; y < source.height; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * source.width;
        blurLine(source.alpha.data() + row, source.width, 1, across.alpha.data() + static_cast<std::ptrdiff_t>(y) * wide, 1,
                 pad, line, boost);
    }
    AlphaMask shadow = AlphaMask::clear(wide, source.height + 2 * pad);
    for (int x = 0; x < wide; ++x) {
        // Stepping by `wide` walks down a column, since both masks have that row length.
        blurLine(across.alpha.data() + x, source.height, wide, shadow.alpha.data() + x, wide, pad, line, boost);
    }
    return shadow;
}

} // namespace torvel
