#pragma once

#include "TorvelCore/Creatures/CreatureRect.h"
#include "TorvelCore/Creatures/MascotAgentStatus.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"
#include "TorvelCore/Creatures/Scenes/CreatureRasterizer.h"
#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <cstdint>
#include <optional>

namespace torvel {

// The scenes of one species creature: asleep, at ease, hopping for joy, typing at a desk, and
// alarmed while its agent waits. Each picture is a draw list of a canvas of W × H points.
enum class CreatureViewScene : std::uint8_t { work, alert, sleep, atEase, joyHop };

// One rising "z" over a sleeping creature: points, from the centre of its square.
struct CreatureFloatingZ {
    double fontSize = 6;
    double opacity = 0;
    double offsetX = 0;
    double offsetY = 0;

    bool operator==(const CreatureFloatingZ&) const = default;
};

namespace CreatureViewScenes {

// Busy: the desk; waiting: the alert; idle: asleep, or at ease (a joy hop when one runs).
CreatureViewScene choose(MascotAgentStatus status, bool atEase, std::optional<double> joyHop);
// Seconds between frames the scene asks its timeline for; none for the joy hop, which the caller
// redraws with each new value.
std::optional<double> interval(CreatureViewScene scene);
// Points the picture may leave its square upwards while a joy hop is under way.
std::optional<double> joyHopHeadroom(const SpeciesSpec& spec, double size, std::optional<double> joyHop);

CreatureDrawList sleepCanvas(const SpeciesSpec& spec, double width, double height, double t);
CreatureDrawList atEaseCanvas(const SpeciesSpec& spec, double width, double height, double t, std::uint64_t atEaseSeed);
// A canvas `width` wide and `height` + `headroom` high whose bottom edge meets the square's; the
// creature at rest sits where the rest scenes place it in `width` × `height`.
CreatureDrawList joyHopCanvas(const SpeciesSpec& spec, double width, double height, double headroom, double elapsed);
CreatureDrawList workCanvas(const SpeciesSpec& spec, double width, double height, double t);
CreatureDrawList alertCanvas(const SpeciesSpec& spec, double width, double height, double t);
// Where the scene's canvas goes in a square of `size` points so that its world units cover whole
// device pixels (the window of the rest viewport, or of the stage).
CreatureRect pixelBox(const SpeciesSpec& spec, CreatureViewScene scene, double size, double pixelRatio);
// The desk under a working creature: a slab and twelve keys, one lit after another every 0.1 of t.
void drawDesk(CreatureDrawList& into, const CreatureStageLayout& v, double t, const CreaturePalette& palette);
// The lit key, 0 to 11, row by row.
int litKey(double t);

// The halo behind an alarmed creature: up to 0.12 over half a second of wall-clock time after the
// ask began, back to 0 over the next, whatever the mascot speed. `askStart` is seconds since
// 2001-01-01 UTC.
double haloOpacity(double t, std::optional<double> askStart, double speed);
CreatureFloatingZ floatingZ(double t, int index, double size);

} // namespace CreatureViewScenes

} // namespace torvel
