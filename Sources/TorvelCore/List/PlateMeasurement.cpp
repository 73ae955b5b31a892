/*
 * Holds one height together with the ordered ids it was measured for, so a new set replaces the
 * old one.
 */
#include "TorvelCore/List/PlateMeasurement.h"

#include <cmath>

namespace torvel {

bool PlateMeasurement::report(const std::vector<std::string>& ids, double height, double scale) {
    if (ids.empty() || !std::isfinite(height) || !(height > 0)) return false;
    if (!std::isfinite(scale) || !(scale > 0)) return false;
    // At scale 2, 10.2 becomes ceil(20.4) / 2 = 10.5.
    const double rounded = std::ceil(height * scale) / scale;
    // The product can overflow to infinity although both factors are finite.
    if (!std::isfinite(rounded)) return false;
    if (measured && measured->first == ids && measured->second == rounded) return false;
    measured = std::pair{ids, rounded};
    return true;
}

std::optional<double> PlateMeasurement::height(const std::vector<std::string>& ids) const {
    if (measured && measured->first == ids) return measured->second;
    return std::nullopt;
}

} // namespace torvel
