#pragma once

#include "TorvelCore/Creatures/Rivad/RivadPoseState.h"
#include "TorvelCore/Creatures/Rivad/ZovuvScene.h"
#include "TorvelCore/Creatures/Rivad/ZovuvSkin.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"

// One picture of the Rivad rabbit: the desk of the work scene, the figure's runs merged by ink, the
// skin's decorations painted only over the figure, the eyes and the exclamation mark.
namespace torvel::ZovuvFrameDrawing {

// Where art cells land: the scene's window of the grid (15 × 12 at rest, 16 × 14 at work and in
// alarm) fitted into the canvas and centred.
struct Viewport {
    double px = 1;
    double ox = 0;
    double oy = 0;
    // Rows the window starts below the grid's top.
    double lift = 0;

    bool operator==(const Viewport&) const = default;
};

Viewport viewport(ZovuvScene scene, double width, double height);
// Where the scene's canvas goes in a square of `size` points so that its cells cover whole device
// pixels.
CreatureRect pixelBox(ZovuvScene scene, double size, double pixelRatio);
CreatureDrawList draw(double width, double height, ZovuvScene scene, const RivadPoseState& pose, double t,
                      const ZovuvSkin& skin);
void drawDesk(CreatureDrawList& into, const Viewport& v, double t, const ZovuvSkin& skin);

} // namespace torvel::ZovuvFrameDrawing
