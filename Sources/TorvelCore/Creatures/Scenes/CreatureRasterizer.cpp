/*
 * Turns a pose's runs and eyes into coloured rectangles on a canvas. A layout first fits a window
 * of world units into the canvas; each run or eye is then squashed about column 7.5 and the foot,
 * and placed through that layout with the frame's vertical offset. Rectangles are appended in call
 * order, so the caller decides what follows what in the list.
 */
#include "TorvelCore/Creatures/Scenes/CreatureRasterizer.h"

#include "TorvelCore/Creatures/Motion/CreatureMotionEnvelope.h"

#include <algorithm>

namespace torvel {

CreatureStageLayout CreatureStageLayout::rest(const SpeciesSpec& spec, double width, double height) {
    const CreatureViewportSpec vp = CreatureMotionEnvelope::restViewport(spec);
    const double s = std::min(width / vp.w, height / vp.h);
    return CreatureStageLayout{s, (width - vp.w * s) / 2, (height - vp.h * s) / 2, vp.y0};
}

CreatureStageLayout CreatureStageLayout::stage(double width, double height) {
    // 0.0625 is 1/16, so width or height limits the unit: 32 × 32 points give 2, with 2 points
    // left above and below.
    const double u = std::min(height / 14, width * 0.0625);
    return CreatureStageLayout{u, (width - 16 * u) / 2, (height - 14 * u) / 2, 3};
}

namespace CreatureRasterizer {

void addRuns(CreatureDrawList& into, std::span<const CreatureRun> runs, const CreaturePalette& palette, double foot,
             const CreatureSceneFrame& frame, const CreatureStageLayout& layout, double shiftX) {
    for (const CreatureRun& run : runs) {
        // With squashX 1.2 a run at column 3 starts at 2.1; its width grows by the same factor, so
        // neighbouring runs still meet.
        const double left = (static_cast<double>(run.col) - 7.5) * frame.squashX + 7.5;
        const double top = (static_cast<double>(run.row) + 2 - foot) * frame.squashY + foot;
        CreatureDrawItem item;
        item.rect = layout.place(left, top, static_cast<double>(run.width) * frame.squashX, frame.squashY, frame.dy);
        // Added after placement, so the shift is in canvas points, not world units.
        item.rect.x += shiftX;
        item.colour = palette.colour(run.tone);
        into.push_back(item);
    }
}

void addEyes(CreatureDrawList& into, const CreatureFace& face, const CreatureRGB& colour, double foot,
             const CreatureSceneFrame& frame, const CreatureStageLayout& layout, double shiftX) {
    for (const CreatureRect& eye : {face.leftEye, face.rightEye}) {
        const double left = (eye.x - 7.5) * frame.squashX + 7.5 + frame.faceDX;
        const double top = (eye.y + 2 - foot) * frame.squashY + foot;
        const double hs = eye.height * frame.squashY;
        const double eh = hs * frame.eyeScale * frame.blinkPhase;
        CreatureDrawItem item;
        item.rect = layout.place(left, top + (hs - eh) / 2, eye.width * frame.squashX, std::max(eh, 0.3), frame.dy);
        item.rect.x += shiftX;
        item.colour = colour;
        into.push_back(item);
    }
}

} // namespace CreatureRasterizer

} // namespace torvel
