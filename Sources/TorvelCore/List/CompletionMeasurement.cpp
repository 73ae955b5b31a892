/*
 * Remembers one card's height, keyed by its session id, so that a reading for another card is
 * never returned as this one's.
 */
#include "TorvelCore/List/CompletionMeasurement.h"

#include <cmath>

namespace torvel {

bool CompletionMeasurement::report(const std::optional<std::string>& onlySessionId, double height, double scale) {
    if (!onlySessionId || !std::isfinite(height) || !(height > 0)) return false;
    if (!std::isfinite(scale) || !(scale > 0)) return false;
    // Rounding up keeps the card from being cut: 100.3 at scale 2 becomes 201 pixels, or 100.5.
    const double rounded = std::ceil(height * scale) / scale;
    // The product of two finite values can still overflow to infinity.
    if (!std::isfinite(rounded)) return false;
    if (measured && measured->first == *onlySessionId && measured->second == rounded) return false;
    measured = std::pair{*onlySessionId, rounded};
    return true;
}

double CompletionMeasurement::naturalHeight(const std::optional<std::string>& onlySessionId) const {
    if (onlySessionId && measured && measured->first == *onlySessionId) return measured->second;
    return unmeasured;
}

} // namespace torvel
