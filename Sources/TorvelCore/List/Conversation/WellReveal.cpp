/*
 * Turns elapsed time into a reveal fraction and that fraction into drawer heights, with no stored
 * state.
 */
#include "TorvelCore/List/Conversation/WellReveal.h"

#include <algorithm>
#include <cmath>

namespace torvel::WellReveal {

double progress(double secondsSinceStart) {
    if (secondsSinceStart <= 0) return 0;
    const double x = omega * secondsSinceStart;
    return 1 - std::exp(-x) * (1 + x);
}

double value(const Run& run, TimePoint at) {
    return run.from + (run.to - run.from) * progress(secondsBetween(run.start, at));
}

Drawer drawer(double reveal) {
    if (reveal >= 1) return {fullHeight, stripHeight, fullHeight - stripHeight};
    if (reveal < 0 || std::isnan(reveal)) return {};
    const double total = fullHeight * reveal;
    // The strip fills first: at reveal 0.01 the total is 1.43, all of it strip, and the body stays
    // 0 until the total passes 3.
    return {total, std::min(total, stripHeight), std::max(total - stripHeight, 0.0)};
}

} // namespace torvel::WellReveal
