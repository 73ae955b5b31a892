/*
 * Keeps the last token and the instant it changed, and derives time and light from them on
 * request, so nothing has to tick here.
 */
#include "Torvel/Chrome/DoneMomentLayer.h"

#include <algorithm>

namespace torvel {

void DoneMomentLayer::observeToken(long long token, TimePoint now) {
    if (token == lastToken) return;
    lastToken = token;
    startedAt = now;
}

double DoneMomentLayer::time(TimePoint now) const {
    if (!startedAt) return duration;
    // Clamping holds a `now` before the start at 0 and one past the end at the settled state.
    return std::clamp(secondsBetween(*startedAt, now), 0.0, duration);
}

double DoneMomentLayer::timeToDraw(std::optional<double> preview, TimePoint now) const {
    if (preview) return std::clamp(*preview, 0.0, duration);
    return time(now);
}

double DoneMomentLayer::intensity(double time) const {
    const DoneMomentCurve::Frame frame = DoneMomentCurve::frame(time);
    switch (partKind) {
    case DoneMomentPartKind::footLight: return frame.footGlow;
    case DoneMomentPartKind::edge: return frame.edgeGlow;
    case DoneMomentPartKind::glow: return frame.glow;
    }
    return 0;
}

} // namespace torvel
