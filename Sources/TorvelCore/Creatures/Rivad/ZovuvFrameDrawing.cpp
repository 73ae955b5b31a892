/*
 * Turns a pose into a list of fills that is painted in order, so the order of the pushes is the
 * stacking order: desk, figure runs, decorations, eyes, exclamation mark. Art cells go through
 * Figure, first transformed() for the squash, then screen() for the bob and the scale to points
 * given by viewport(). The desk and the exclamation mark skip Figure and are placed from the
 * viewport directly, so the squash does not reach them.
 */
#include "TorvelCore/Creatures/Rivad/ZovuvFrameDrawing.h"

#include "TorvelCore/Creatures/Rivad/RivadArt.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelFit.h"
#include "TorvelCore/Creatures/Scenes/CreatureViewScenes.h"

#include <algorithm>
#include <array>

namespace torvel::ZovuvFrameDrawing {

namespace {

bool resting(ZovuvScene scene) { return scene == ZovuvScene::sleep || scene == ZovuvScene::atEase; }

CreatureDrawItem fill(const CreatureRect& rect, const CreatureRGB& colour, double opacity = 1,
                      CreatureDrawItem::Layer layer = CreatureDrawItem::Layer::canvas) {
    CreatureDrawItem item;
    item.layer = layer;
    item.rect = rect;
    item.colour = colour;
    item.opacity = opacity;
    return item;
}

struct Figure {
    const Viewport& v;
    const RivadPoseState& pose;
    double anchor;

    // Art cells to the figure: x about 7.5, y about the anchor line.
    CreatureRect transformed(const CreatureRect& r) const {
        // The art starts two rows below the grid's top, hence the 2 added to the row; anchor
        // carries the same 2. An edge on the anchor stays put while the rest scales towards it:
        // with anchor 16 and sy 0.93, row 5 lands at (7 - 16) * 0.93 + 16 = 7.63.
        return CreatureRect{(r.x - 7.5) * pose.sx + 7.5, (r.y + 2 - anchor) * pose.sy + anchor, r.width * pose.sx,
                            r.height * pose.sy};
    }
    CreatureRect screen(const CreatureRect& f) const {
        return CreatureRect{v.ox + f.x * v.px, v.oy + (f.y - v.lift + pose.dy) * v.px, f.width * v.px, f.height * v.px};
    }
};

} // namespace

Viewport viewport(ZovuvScene scene, double width, double height) {
    const double columns = resting(scene) ? 15 : 16;
    const double rows = resting(scene) ? 12 : 14;
    // The tighter direction sets the cell size and the other gets equal margins: 150 by 150 at
    // rest gives min(10, 12.5) = 10, so ox = 0 and oy = 15.
    const double px = std::min(width / columns, height / rows);
    return Viewport{px, (width - px * columns) / 2, (height - px * rows) / 2, resting(scene) ? 4.0 : 3.0};
}

CreatureRect pixelBox(ZovuvScene scene, double size, double pixelRatio) {
    // The cell counts must match those in viewport(), or the box is fitted to a different grid
    // from the one drawn.
    return CreaturePixelFit::box(size, resting(scene) ? 15 : 16, resting(scene) ? 12 : 14, pixelRatio);
}

void drawDesk(CreatureDrawList& into, const Viewport& v, double t, const ZovuvSkin& skin) {
    const auto at = [&](double x, double y, double w, double h) {
        return CreatureRect{v.ox + x * v.px, v.oy + y * v.px, w * v.px, h * v.px};
    };
    // The 3 taken off the rows here and below is the lift of the working window, so v must come
    // from a scene that is not at rest.
    into.push_back(fill(at(0, 13 - 3, 16, 5), skin.kbBase));
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 6; ++c) into.push_back(fill(at(0.85 + 2.5 * c, (row == 0 ? 13.55 : 14.75) - 3, 1.8, 0.7), skin.kbKey));
    const int k = CreatureViewScenes::litKey(t);
    // k counts keys row by row, six to a row: 8 is column 2 of the second row, at x = 5.85 and y =
    // 11.75, right over the plain key already drawn there.
    into.push_back(fill(at(0.85 + 2.5 * (k % 6), 13.55 + 1.2 * (k / 6) - 3, 1.8, 0.7), skin.kbHi, skin.keyFlashAlpha));
}

CreatureDrawList draw(double width, double height, ZovuvScene scene, const RivadPoseState& pose, double t,
                      const ZovuvSkin& skin) {
    const Viewport v = viewport(scene, width, height);
    const RivadArt::Frame& standing = RivadArt::frame(scene, "a");
    // The anchor is the bottom edge of frame "a" even when another frame shows, so the foot line
    // holds still through frame changes.
    const Figure figure{v, pose, standing.bounds.y + standing.bounds.height + 2};
    const RivadArt::Frame& frame = RivadArt::frame(scene, pose.frame);
    const ZovuvSceneMarks* marks = skin.marksOf(scene);

    CreatureDrawList list;
    list.reserve(frame.runs.size() + 30);
    if (scene == ZovuvScene::work) drawDesk(list, v, t, skin);

    // Runs of one ink in first-seen order, each grown by 0.01 cell so neighbours leave no seam.
    std::array<std::vector<CreatureRect>, 5> byInk;
    std::vector<ZovuvSkin::Ink> order;
    for (const RivadArt::Run& run : frame.runs) {
        const ZovuvSkin::Ink ink = skin.ink(run.tone, run.row, marks ? &marks->bandRows : nullptr);
        auto& rects = byInk[static_cast<std::size_t>(ink)];
        if (std::find(order.begin(), order.end(), ink) == order.end()) order.push_back(ink);
        CreatureRect r = figure.transformed(CreatureRect{static_cast<double>(run.col), static_cast<double>(run.row),
                                                         static_cast<double>(run.width), 1});
        r = CreatureRect{r.x - 0.01, r.y - 0.01, r.width + 0.02, r.height + 0.02};
        rects.push_back(figure.screen(r));
    }
    for (const ZovuvSkin::Ink ink : order) {
        for (const CreatureRect& r : byInk[static_cast<std::size_t>(ink)]) {
            list.push_back(fill(r, skin.colour(ink), 1, CreatureDrawItem::Layer::figure));
        }
    }
    if (marks) {
        constexpr auto atop = CreatureDrawItem::Layer::atop;
        if (marks->shine) {
            const ZovuvMark& shine = *marks->shine;
            list.push_back(fill(figure.screen(figure.transformed({shine.x, shine.y, shine.w, shine.h})), shine.color, 1, atop));
        }
        if (skin.gleam) {
            if (const auto q = skin.sweepPosition(t)) {
                const ZovuvGleam& g = *skin.gleam;
                const CreatureRect b = figure.transformed(frame.bounds);
                const double top = b.y + pose.dy;
                const double slant = b.height * g.slope;
                // At q = 0 the band's lower right corner touches the figure's left edge, and at q
                // = 1 its upper left corner touches the right edge, so the sweep enters and leaves
                // outside the bounds.
                const double left = b.x - g.width - slant + (b.width + g.width + slant) * *q;
                const auto point = [&](double x, double y) {
                    return CreatureDrawItem::Point{v.ox + x * v.px, v.oy + (y - v.lift) * v.px};
                };
                CreatureDrawItem sweep;
                sweep.shape = CreatureDrawItem::Shape::quad;
                sweep.layer = atop;
                sweep.corners = {point(left, top), point(left + g.width, top), point(left + g.width + slant, top + b.height),
                                 point(left + slant, top + b.height)};
                sweep.colour = g.color;
                sweep.opacity = g.alpha;
                list.push_back(sweep);
            }
        }
        for (const ZovuvMark& speck : marks->specks) {
            const CreatureRect r = figure.screen(figure.transformed({speck.x, speck.y, speck.w, speck.h}));
            list.push_back(fill(r, speck.color, skin.speckOpacity(speck.phase, t), atop));
            // A strength comes back only when skin.flare is set, which makes the dereferences
            // below valid.
            if (const auto a = skin.flareStrength(speck.phase, t)) {
                const double al = skin.flare->armLength * v.px;
                const double aw = skin.flare->armWidth * v.px;
                const double midX = r.x + r.width / 2;
                const double midY = r.y + r.height / 2;
                for (const CreatureRect& arm : {CreatureRect{midX - aw / 2, r.y - al, aw, al}, CreatureRect{midX - aw / 2, r.maxY(), aw, al},
                                                CreatureRect{r.x - al, midY - aw / 2, al, aw}, CreatureRect{r.maxX(), midY - aw / 2, al, aw}}) {
                    list.push_back(fill(arm, speck.color, *a, atop));
                }
            }
        }
    }

    const CreatureRGB& eyeColour = pose.faceAlert ? skin.alert : skin.eye;
    for (const CreatureRect& eye : frame.eyes) {
        const CreatureRect f = figure.transformed(eye);
        // eyeScale and blink change the height alone, and half the difference moves the top: 2
        // cells at scale 1.25 become 2.5 and start 0.25 higher.
        const double eh = f.height * pose.eyeScale * pose.blink;
        list.push_back(fill(CreatureRect{v.ox + (f.x + pose.faceDX) * v.px, v.oy + (f.y + (f.height - eh) / 2 - v.lift + pose.dy) * v.px,
                                         f.width * v.px, std::max(eh, 0.3) * v.px},
                            eyeColour));
    }

    if (pose.bangOpacity > 0.01) {
        const double s = pose.bangScale;
        const double left = v.ox + pose.bangOrigin.x * v.px;
        // At scale 1 the bar is 3.5 cells high, followed by a gap of 0.5 and a dot of 1.5. Sizes
        // and the dot's offset scale with s, so the mark grows from its top-left corner. pose.dy
        // is not added, since state() has already put a tenth of it into bangOrigin.
        list.push_back(fill(CreatureRect{left, v.oy + (pose.bangOrigin.y - v.lift) * v.px, 2 * s * v.px, 3.5 * s * v.px},
                            skin.alert, pose.bangOpacity));
        list.push_back(fill(CreatureRect{left, v.oy + (pose.bangOrigin.y + 4 * s - v.lift) * v.px, 2 * s * v.px, 1.5 * s * v.px},
                            skin.alert, pose.bangOpacity));
    }
    return list;
}

} // namespace torvel::ZovuvFrameDrawing
