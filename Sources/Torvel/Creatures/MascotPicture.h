#pragma once

#include "TorvelCore/Creatures/MascotAgentStatus.h"
#include "TorvelCore/Creatures/MascotOverlay.h"
#include "TorvelCore/Creatures/Rivad/ZovuvSkin.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelPicture.h"
#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>

namespace torvel {

// One rising "z" over a sleeping mascot as the screen shows it: a glyph of a whole number of device
// pixels whose box has its top-left corner at (x, y) device pixels of the mascot's canvas.
struct MascotSleepGlyph {
    int pixelSize = 0;
    int x = 0;
    int y = 0;
    std::uint8_t alpha = 0;

    // The side of the glyph's square box, in device pixels.
    int side() const { return 2 * pixelSize; }
    bool operator==(const MascotSleepGlyph&) const = default;
};

// One mascot's picture as a view shows it: the species creature or the Rivad rabbit in the scene its
// status calls for, with the halo while it waits and the rising "z" while it sleeps. Its canvas is
// (size + overflowRight) × (size + overflowAbove) points, the square's top-left corner at
// (0, overflowAbove). The figure is pixel art on whole device pixels.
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
    // The canvas in device pixels.
    QSize canvasPixels(double size, double pixelRatio) const;

    // The figure at time t: creature, shadow, desk and mark.
    CreaturePixelPicture figure(double size, double t, double pixelRatio) const;
    // The halo behind a waiting mascot at t, 0 to 255; 0 in every other scene. `askStart` and
    // `speed` time it.
    std::uint8_t haloAlpha(double t, std::optional<double> askStart, double speed) const;
    // The halo's box in the canvas, in device pixels.
    QRect haloPixels(double size, double pixelRatio) const;
    // The three rising glyphs while it sleeps (clear ones at alpha 0), none in other scenes.
    std::optional<std::array<MascotSleepGlyph, 3>> sleepGlyphs(double size, double t, double pixelRatio) const;
    // Where the glyphs may show, in device pixels of the canvas: a species' square, the rabbit's
    // whole canvas.
    QRect glyphClip(double size, double pixelRatio) const;
    const CreatureRGB* haloColour() const;

    // Everything at once for time t with the canvas's top-left corner at the origin of a painter
    // whose device has the pixel ratio (the menus' pictures and tests).
    void paint(QPainter& painter, double size, double t, std::optional<double> askStart, double speed) const;
};

namespace MascotPainting {

QColor colour(const CreatureRGB& rgb, double opacity = 1);
// The picture on a clear image of its canvas, fill by fill, with no smoothing: the figure's layer
// composited as one, its atop fills only over it.
QImage image(const CreaturePixelPicture& picture);
// A circle of `diameter` points blurred by `radius`, drawn once per size and colour.
const QImage& halo(double diameter, double radius, const CreatureRGB& colour, double devicePixelRatio);
// A white "z" centred in a clear square of `MascotSleepGlyph::side()` device pixels, drawn once.
const QImage& sleepGlyph(int pixelSize);
// The glyph over a creature, or its sparks, on whole device pixels of a square `size` points
// wide; nothing for none.
CreaturePixelPicture overlay(MascotOverlay overlay, double size, double pixelRatio, double t, bool reduceMotion,
                             bool animationsActive, std::optional<double> staticTime);

} // namespace MascotPainting

} // namespace torvel
