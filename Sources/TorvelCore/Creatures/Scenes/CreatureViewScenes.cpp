/*
 * Picks the scene for an agent's status and builds that scene's picture as a draw list for a given
 * time. Each canvas function takes a layout (rest or stage) and a motion frame for its time, then
 * appends the shadow, any desk, the body runs, the eyes and any mark, in that order. Nothing is
 * kept between calls, so equal arguments give equal timing and placement here. The halo and the
 * floating z are worked out as plain numbers for the caller to draw.
 */
#include "TorvelCore/Creatures/Scenes/CreatureViewScenes.h"

#include "TorvelCore/Creatures/Motion/CreatureMotionEnvelope.h"
#include "TorvelCore/Creatures/Motion/CreatureSceneMath.h"
#include "TorvelCore/Creatures/Motion/SeededUnit.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelFit.h"
#include "TorvelCore/Support/CubicBezierCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace torvel::CreatureViewScenes {

namespace {

constexpr CreatureRGB black{0, 0, 0};
constexpr CreatureRGB white{1, 1, 1};

// Keys pair a place in the alert's 3.5 cycle with a value. The scale needs no key past 0.62,
// because visibility has reached 0 there and stays at 0 to the end.
constexpr std::array<CreatureSceneMath::Key, 6> markVisibility{{{0, 0}, {0.03, 1}, {0.1, 1}, {0.55, 1}, {0.62, 0}, {1, 0}}};
constexpr std::array<CreatureSceneMath::Key, 5> markScale{{{0, 0.3}, {0.03, 1.3}, {0.1, 1}, {0.55, 1}, {0.62, 0}}};

CreatureDrawItem fill(const CreatureRect& rect, const CreatureRGB& colour, double opacity = 1) {
    CreatureDrawItem item;
    item.rect = rect;
    item.colour = colour;
    item.opacity = opacity;
    return item;
}

CreatureDrawList restPicture(const SpeciesSpec& spec, const CreatureStageLayout& layout, const CreatureSceneFrame& frame) {
    CreatureDrawList list;
    // Room for the art plus three items: the shadow and two eyes.
    list.reserve(spec.idleArt.size() + 3);
    // The shadow spans 3.5 to 11.5, centred on the squash axis 7.5, and is placed without the
    // frame's offset so that it stays on the ground while the body moves.
    list.push_back(fill(layout.place(3.5, spec.footWorldY, 8, 1), black, 0.2));
    CreatureRasterizer::addRuns(list, spec.idleArt, spec.palette, spec.footWorldY, frame, layout);
    CreatureRasterizer::addEyes(list, spec.idleFace, spec.palette.eye, spec.footWorldY, frame, layout);
    return list;
}

} // namespace

// The status decides first: a busy or waiting agent ignores both other arguments, and a joy hop
// counts only while at ease.
CreatureViewScene choose(MascotAgentStatus status, bool atEase, std::optional<double> joyHop) {
    if (MascotAgentStatuses::isBusy(status)) return CreatureViewScene::work;
    if (MascotAgentStatuses::isWaiting(status)) return CreatureViewScene::alert;
    if (!atEase) return CreatureViewScene::sleep;
    return joyHop ? CreatureViewScene::joyHop : CreatureViewScene::atEase;
}

std::optional<double> interval(CreatureViewScene scene) {
    switch (scene) {
    case CreatureViewScene::work:
    case CreatureViewScene::alert: return 0.03;
    case CreatureViewScene::sleep:
    case CreatureViewScene::atEase: return 0.12;
    case CreatureViewScene::joyHop: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> joyHopHeadroom(const SpeciesSpec& spec, double size, std::optional<double> joyHop) {
    if (!joyHop) return std::nullopt;
    const CreatureViewportSpec vp = CreatureMotionEnvelope::restViewport(spec);
    // The same scale the rest layout uses for a square of this size, so the headroom matches the
    // picture; the result is rounded up to a whole point with one more to spare.
    const double k = std::min(size / vp.w, size / vp.h);
    return std::ceil(CreatureMotionEnvelope::limits(CreatureScene::waiting, spec).lift * 8 * k) + 1;
}

CreatureDrawList sleepCanvas(const SpeciesSpec& spec, double width, double height, double t) {
    return restPicture(spec, CreatureStageLayout::rest(spec, width, height), CreatureMotionEnvelope::sleepFrame(spec, t));
}

CreatureDrawList atEaseCanvas(const SpeciesSpec& spec, double width, double height, double t, std::uint64_t atEaseSeed) {
    return restPicture(spec, CreatureStageLayout::rest(spec, width, height),
                       CreatureMotionEnvelope::atEaseFrame(spec, t, atEaseSeed));
}

CreatureDrawList joyHopCanvas(const SpeciesSpec& spec, double width, double height, double headroom, double elapsed) {
    const CreatureSceneFrame frame = CreatureMotionEnvelope::joyHopFrame(spec, elapsed);
    // World y grows downwards, so a negative dy is a rise; a downward offset leaves the shadow at
    // its full size.
    const double rise = frame.dy < 0 ? -frame.dy : 0;
    CreatureStageLayout layout = CreatureStageLayout::rest(spec, width, height);
    // The scale comes from the height without the headroom, so the taller canvas only moves the
    // picture down and does not enlarge it.
    layout.oy += headroom;
    CreatureDrawList list;
    list.reserve(spec.idleArt.size() + 3);
    // The shadow narrows and fades with height: a rise of 2 gives width 7.36 and opacity 0.16. The
    // opacity stops falling at 0.04, reached at a rise of 8.
    const double shadow = 8 * (1 - 0.04 * rise);
    list.push_back(fill(layout.place(7.5 - shadow / 2, spec.footWorldY, shadow, 1), black,
                        std::max(0.2 * (1 - 0.1 * rise), 0.04)));
    CreatureRasterizer::addRuns(list, spec.idleArt, spec.palette, spec.footWorldY, frame, layout);
    CreatureRasterizer::addEyes(list, spec.idleFace, spec.palette.eye, spec.footWorldY, frame, layout);
    return list;
}

CreatureRect pixelBox(const SpeciesSpec& spec, CreatureViewScene scene, double size, double pixelRatio) {
    // 16 × 14 must stay equal to the window in CreatureStageLayout::stage, or the canvas would no
    // longer give a unit whole pixels.
    if (scene == CreatureViewScene::work || scene == CreatureViewScene::alert) return CreaturePixelFit::box(size, 16, 14, pixelRatio);
    const CreatureViewportSpec vp = CreatureMotionEnvelope::restViewport(spec);
    return CreaturePixelFit::box(size, vp.w, vp.h, pixelRatio);
}

int litKey(double t) {
    const std::int64_t tenths = windowIndex(t / 0.1);
    // The second remainder keeps the key in range for negative times, where % gives a negative
    // result: -1 becomes 11.
    return static_cast<int>(((tenths % 12) + 12) % 12);
}

void drawDesk(CreatureDrawList& into, const CreatureStageLayout& v, double t, const CreaturePalette& palette) {
    into.push_back(fill(v.place(0, 13, 16, 5), palette.kbBase));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 6; ++column) {
            into.push_back(fill(v.place(0.85 + 2.5 * column, 13.55 + 1.2 * row, 1.8, 0.7), palette.kbKey));
        }
    }
    // The lit key is laid over its plain one, so both must use the same place formula. Key 8 is
    // column 2 of row 1, at (5.85, 14.75).
    const int k = litKey(t);
    into.push_back(fill(v.place(0.85 + 2.5 * (k % 6), 13.55 + 1.2 * (k / 6), 1.8, 0.7), white, 0.9));
}

CreatureDrawList workCanvas(const SpeciesSpec& spec, double width, double height, double t) {
    const CreatureStageLayout layout = CreatureStageLayout::stage(width, height);
    const CreatureSceneFrame frame = CreatureMotionEnvelope::workingFrame(spec, t);
    CreatureDrawList list;
    // Seventeen items besides the art: the shadow, the slab, twelve keys, the lit key and two
    // eyes.
    list.reserve(spec.workingArt.size() + 17);
    list.push_back(fill(layout.place(3.5, spec.footWorldY, 8, 1), black, 0.35));
    drawDesk(list, layout, t, spec.palette);
    CreatureRasterizer::addRuns(list, spec.workingArt, spec.palette, spec.footWorldY, frame, layout);
    CreatureRasterizer::addEyes(list, spec.workingFace, spec.palette.eye, spec.footWorldY, frame, layout);
    return list;
}

CreatureDrawList alertCanvas(const SpeciesSpec& spec, double width, double height, double t) {
    const CreatureStageLayout layout = CreatureStageLayout::stage(width, height);
    const double p = std::fmod(t, 3.5) / 3.5;
    const CreatureSceneFrame frame = CreatureMotionEnvelope::waitingFrame(spec, t);
    const double a = CreatureSceneMath::lerp(markVisibility, p);
    const double b = CreatureSceneMath::lerp(markScale, p);
    // The eyes take the alert colour from the mark's visibility, so they change along with it and
    // need no timing of their own.
    const CreatureRGB& eyes = a > 0.4 ? spec.palette.alert : spec.palette.eye;

    CreatureDrawList list;
    list.reserve(spec.waitingArt.size() + 5);
    // Each unit of rise takes 0.04 off both the opacity and the width's factor: a dy of -3 gives
    // width 7.04 and opacity 0.28.
    const double lift = frame.dy < 0 ? 0.04 * -frame.dy : 0;
    const double shadow = 8 * (1 - lift);
    list.push_back(fill(layout.place(7.5 - shadow / 2, spec.footWorldY, shadow, 1), black, std::max(0.4 - lift, 0.08)));
    // The rasterizer adds its shift in points, so the shake is scaled from world units first.
    // Shadow and mark do not get it.
    const double shake = frame.shakeX * layout.s;
    CreatureRasterizer::addRuns(list, spec.waitingArt, spec.palette, spec.footWorldY, frame, layout, shake);
    CreatureRasterizer::addEyes(list, spec.waitingFace, eyes, spec.footWorldY, frame, layout, shake);
    if (a > 0.01) {
        // The mark follows only 0.15 of the body's vertical offset. Its bar is 3.5 high and its
        // dot starts 4 below the top, a gap of 0.5; all of these scale from the anchor's corner.
        const double top = spec.bangAnchor.y + 0.15 * frame.dy;
        list.push_back(fill(layout.place(spec.bangAnchor.x, top, 2 * b, 3.5 * b), spec.palette.alert, a));
        list.push_back(fill(layout.place(spec.bangAnchor.x, top + 4 * b, 2 * b, 1.5 * b), spec.palette.alert, a));
    }
    return list;
}

double haloOpacity(double t, std::optional<double> askStart, double speed) {
    // A speed of zero or less ends here, before the division that turns mascot time back into
    // wall-clock seconds.
    if (!askStart || speed <= 0) return 0;
    const double elapsed = t / speed - *askStart;
    if (elapsed <= 0) return 0;
    // Counts half seconds: even ones rise, odd ones fall, and the pair repeats while an ask start
    // is given. At 0.75 s, x is 1.5, n is 1 and the curve is halfway, giving 0.06.
    const double x = 2 * elapsed;
    const double n = std::floor(x);
    const double v = CubicBezierCurve{0.42, 0, 0.58, 1}.progress(x - n);
    return std::fmod(n, 2) == 0 ? 0.12 * v : 0.12 * (1 - v);
}

CreatureFloatingZ floatingZ(double t, int index, double size) {
    const double i = index;
    const double period = 2.8 + 0.3 * i;
    // Each index starts 0.9 later and has a period 0.3 longer, so the letters drift out of step.
    double p = std::fmod(t - 0.9 * i, period) / period;
    // Before a letter's start the remainder is negative, and it waits at the beginning of its
    // path. The negated test catches NaN as well.
    if (!(p >= 0)) p = 0;
    const double fade = p < 0.8 ? 1 : 3.5 * (1 - p);
    // The font never goes below 6 points, and the negative y offset carries the letter upwards as
    // p grows.
    return CreatureFloatingZ{std::max((0.18 + 0.1 * p) * size, 6.0), (0.7 - 0.1 * i) * fade,
                             size * (0.08 + 0.06 * i + 0.03 * std::sin(2 * std::numbers::pi * p)), -size * (0.15 + 0.38 * p)};
}

} // namespace torvel::CreatureViewScenes
