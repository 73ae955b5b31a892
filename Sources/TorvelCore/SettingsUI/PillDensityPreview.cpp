#include "TorvelCore/SettingsUI/PillDensityPreview.h"

#include <algorithm>

namespace torvel::PillDensityPreview {

namespace {

// The island's two wings at the preview's notch height of 32 pt: 2 × (min(32 − 6, 27) + 10).
constexpr double wingsWidth = 72;
constexpr double wingGap = 8;

} // namespace

double toolPart(const Geometry& geometry) { return geometry.hasNotch ? 126 : 0.04 * geometry.screenWidth; }

double islandWidth(const Geometry& geometry, double collapsedWidthScale) {
    const double pct = std::clamp(collapsedWidthScale, 50.0, 150.0);
    double centre = geometry.notchW * pct / 100;
    if (geometry.hasNotch) centre = std::max(centre, geometry.notchW);
    return std::min({geometry.screenWidth - 40, 620.0, centre + wingsWidth + wingGap + toolPart(geometry)});
}

double scale(double stripWidth, const Geometry& geometry, double collapsedWidthScale) {
    if (stripWidth <= 0) return 1;
    const double width = islandWidth(geometry, collapsedWidthScale);
    // A screen too narrow to leave any island width gives nothing to scale against.
    if (width <= 0) return 1;
    return std::clamp((stripWidth - 40) / width, 0.5, 1.0);
}

} // namespace torvel::PillDensityPreview
