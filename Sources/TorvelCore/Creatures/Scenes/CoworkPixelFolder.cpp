#include "TorvelCore/Creatures/Scenes/CoworkPixelFolder.h"

#include "TorvelCore/Creatures/Scenes/CoworkStageArt.h"

#include <array>

namespace torvel {

namespace {

struct ArtRectangle {
    int x, y, width, height;
    const ThemeColor& (*colour)();
};

// Tab, body, front flap line, the two light top edges, then the shaded bottom and right edges:
// columns 1 to 14, rows 3 to 13.
constexpr std::array<ArtRectangle, 7> art{{
    {1, 3, 5, 2, CoworkStageArt::folderYellow},
    {1, 5, 14, 9, CoworkStageArt::folderYellow},
    {1, 7, 14, 1, CoworkStageArt::folderShade},
    {1, 3, 5, 1, CoworkStageArt::folderLight},
    {6, 5, 8, 1, CoworkStageArt::folderLight},
    {1, 13, 14, 1, CoworkStageArt::folderShade},
    {14, 5, 1, 9, CoworkStageArt::folderShade},
}};

} // namespace

std::vector<CoworkPixelFolder::Fill> CoworkPixelFolder::fills() const {
    const double u = pixelSize();
    std::vector<Fill> result;
    result.reserve(art.size());
    for (const ArtRectangle& each : art) {
        result.push_back(Fill{each.x * u, each.y * u, each.width * u, each.height * u, each.colour()});
    }
    return result;
}

} // namespace torvel
