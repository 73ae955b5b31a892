/*
 * Places the sweeping light of a typing indicator as a pure function of clock time, so equal times
 * give equal positions.
 */
#include "Torvel/Card/TypingIndicatorBand.h"

#include "TorvelCore/Support/CubicBezierCurve.h"

#include <cmath>

namespace torvel {

TypingIndicatorBand TypingIndicatorBand::make(bool bright) {
    if (bright) return {-80, 100, 80, 0.5, 0.8, 0.35};
    return {};
}

double TypingIndicatorBand::offset(double time, bool isStill) const {
    if (isStill) return startOffset;
    constexpr double period = 2.5;
    double phase = std::fmod(time, period);
    // fmod keeps the sign, so a time of -0.5 gives -0.5 and is lifted to 2.0.
    if (phase < 0) phase += period;
    const double eased = CubicBezierCurve{0.42, 0, 0.58, 1}.progress(phase / period);
    // Halfway, at 1.25 s, the eased value is 0.5: the default band stands at -60 + 140 × 0.5 = 10.
    return startOffset + (endOffset - startOffset) * eased;
}

} // namespace torvel
