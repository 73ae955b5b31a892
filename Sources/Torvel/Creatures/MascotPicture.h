#pragma once

#include "TorvelCore/Creatures/MascotAgentStatus.h"
#include "TorvelCore/Creatures/MascotOverlay.h"
#include "TorvelCore/Creatures/Rivad/ZovuvSkin.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"
#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <optional>

namespace torvel {

// One mascot's picture as a view paints it: the species creature or the Rivad rabbit in the scene its
// status calls for, with the halo while it waits and the rising "z" while it sleeps.
struct MascotPicture {
    // Exactly one of the two.
    const SpeciesSpec* species = nullptr;
    const ZovuvSkin* skin = nullptr;
    MascotAgentStatus status = MascotAgentStatus::idle;
    bool atEase = false;
    std::uint64_t atEaseSeed = 0;
    // Seconds into a joy hop, while one runs (species only).
    std::optional<double> joyHop;

    // Seconds between frames the scene's timeline asks for; none when it has no timeline.
    std::optional<double> interval() const;
    // How far above its square the picture may reach, in points: a species clips to its square but
    // for a joy hop's headroom; the rabbit's letters rise past it.
    double overflowAbove(double size) const;
    double overflowRight(double size) const;
    // Paints the picture for time t with its square's top-left corner at the origin. `askStart` and
    // `speed` time the halo.
    void paint(QPainter& painter, double size, double t, std::optional<double> askStart, double speed) const;
};

namespace MascotPainting {

QColor colour(const CreatureRGB& rgb, double opacity = 1);
// Fills the list in order; the figure's layer is composited as one, its atop fills only over it.
void replay(QPainter& painter, const CreatureDrawList& list);
// A circle of `diameter` points blurred by `radius`, drawn once per size and colour.
const QImage& halo(double diameter, double radius, const CreatureRGB& colour, double devicePixelRatio);
// The glyph over a creature, or its sparks; nothing for none.
void paintOverlay(QPainter& painter, MascotOverlay overlay, double size, double t, bool reduceMotion, bool animationsActive,
                  std::optional<double> staticTime);

} // namespace MascotPainting

} // namespace torvel
