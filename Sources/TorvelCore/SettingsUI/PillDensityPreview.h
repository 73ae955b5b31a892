#pragma once

// How much the pill density picker shrinks its sample island so the whole closed island fits the
// preview strip with 20 pt to spare on each side.
namespace torvel::PillDensityPreview {

struct Geometry {
    bool hasNotch = true;
    double notchW = 200;
    double screenWidth = 1440;

    bool operator==(const Geometry&) const = default;
};

// What the preview is drawn for when there is no main screen.
inline constexpr Geometry fallbackGeometry{};

// What the tool in use adds to the closed island in the Detailed density.
double toolPart(const Geometry& geometry);
// The widest the closed island grows, the tool part included whichever density is stored, so a
// switch between the densities changes only the island's own width in the preview.
double islandWidth(const Geometry& geometry, double collapsedWidthScale);
// 1 before the first layout (no width, or none left beside the margins); else within 0.5…1.
double scale(double stripWidth, const Geometry& geometry, double collapsedWidthScale);

} // namespace torvel::PillDensityPreview
