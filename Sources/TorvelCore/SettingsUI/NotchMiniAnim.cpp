/*
 * Builds the frames of four looping previews as plain lists of shapes. A caller turns a time into
 * a phase with phase(), then passes it to frame(), which picks the builder for that loop. Each
 * builder maps stretches of the phase to openness, opacity or pointer position through linear
 * ramps, and appends shapes back to front, so the order of the push_back calls is the painting
 * order. The click loop takes its values from a separate timeline instead of its own ramps. No
 * state is kept between frames.
 */
#include "TorvelCore/SettingsUI/NotchMiniAnim.h"

#include "TorvelCore/SettingsUI/ClickJumpCollapsePreviewTimeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvel::NotchMiniAnim {

namespace {

using Kind = NotchMiniShape::Kind;
using Ink = NotchMiniShape::Ink;

constexpr double W = tileWidth;
constexpr double H = tileHeight;

// Linear from 0 at a to 1 at b, which must differ. Outside that stretch the result leaves 0…1, so
// callers either test the phase first or pass the result through clamped().
double rampUp(double p, double a, double b) { return (p - a) / (b - a); }
double rampDown(double p, double a, double b) { return 1 - rampUp(p, a, b); }
double clamped(double value) { return std::clamp(value, 0.0, 1.0); }

// 1, down over [fadeOut), 0, up over [fadeIn), 1.
double hiddenBetween(double p, double outStart, double outEnd, double inStart, double inEnd) {
    // The tests run in time order, so each one can rely on the earlier bounds being passed. With
    // the bounds 0.3, 0.45, 0.7 and 0.85, a phase of 0.375 is halfway down and gives 0.5, and 0.5
    // gives 0.
    if (p < outStart) return 1;
    if (p < outEnd) return rampDown(p, outStart, outEnd);
    if (p < inStart) return 0;
    if (p < inEnd) return rampUp(p, inStart, inEnd);
    return 1;
}

NotchMiniShape shape(Kind kind, Ink ink, double x, double y, double width, double height, double opacity = 1) {
    NotchMiniShape made;
    made.kind = kind;
    made.ink = ink;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    made.opacity = opacity;
    return made;
}

NotchMiniShape glyph(std::string text, Ink ink, double fontSize, bool bold, double centreX, double centreY,
                     double opacity) {
    NotchMiniShape made = shape(Kind::glyph, ink, centreX, centreY, 0, 0, opacity);
    made.text = std::move(text);
    made.fontSize = fontSize;
    made.bold = bold;
    return made;
}

// The island at openness `e` with its eyes and, once it is tall enough, its content lines.
void addIsland(std::vector<NotchMiniShape>& to, double e, double opacity = 1) {
    // Closed is 28 × 10 and fully open 64 × 34, centred across the tile and attached to its top
    // edge.
    const double open = std::clamp(e, 0.0, 1.0);
    const double w = 28 + 36 * open;
    const double h = 10 + 24 * open;
    const double left = (W - w) / 2;
    NotchMiniShape island = shape(Kind::island, Ink::islandGrey, left, 0, w, h, opacity);
    island.cornerRadius = 0.45 * std::min(w, h);
    to.push_back(island);
    // The height passes 16 once openness exceeds 0.25; from there the eyes are larger and sit at a
    // fixed height.
    if (h > 16) {
        for (double centre : {W / 2 - 5, W / 2 + 5}) to.push_back(shape(Kind::eye, Ink::orange, centre - 1.75, 5, 3.5, 3.5, opacity));
        // Fades the lines in as the island grows, from 0 at height 16 to full strength at height
        // 26.
        const double c = std::min((h - 16) / 10, 1.0);
        struct Line {
            double y, widthShare, strength, above;
        };
        // A line appears only when the island is more than 3 points taller than the line's lower
        // edge: the first ends at 14 and needs a height above 17. This keeps the lines inside the
        // island while it is still opening.
        for (const Line line : {Line{12, 0.6, 0.3, 17}, Line{17, 0.45, 0.24, 22}, Line{22, 0.55, 0.18, 27}})
            if (h > line.above)
                to.push_back(shape(Kind::contentLine, Ink::white, left + 6, line.y, line.widthShare * w, 2, line.strength * c));
    } else {
        // Centres the small eyes vertically: at height 10 their top is at 3.75.
        const double top = std::max((h - 2.5) / 2, 2.0);
        for (double centre : {W / 2 - 3, W / 2 + 3}) to.push_back(shape(Kind::eye, Ink::orange, centre - 1.25, top, 2.5, 2.5, opacity));
    }
}

void addPointer(std::vector<NotchMiniShape>& to, double tipX, double tipY) {
    to.push_back(shape(Kind::pointer, Ink::white, tipX, tipY, 5.5, 8, 0.9));
}

std::vector<NotchMiniShape> hideFullscreen(double p) {
    std::vector<NotchMiniShape> drawn;
    // The island's visibility; the cover gets the complement, so one fades in while the other
    // fades out.
    const double v = hiddenBetween(p, 0.3, 0.45, 0.7, 0.85);
    if (v < 0.95) {
        drawn.push_back(shape(Kind::cover, Ink::coverGrey, 0, 0, W, H, 0.85 * (1 - v)));
        if (p > 0.45 && p < 0.65) {
            // Half a sine wave across 0.45…0.65, so the glyph swells from nothing to 0.5 at phase
            // 0.55 and fades out again without a jump.
            const double strength = 0.5 * std::sin(std::numbers::pi * (p - 0.45) / 0.2);
            if (strength > 0.01) drawn.push_back(glyph("\u26F6", Ink::white, 16, false, W / 2, H / 2 + 2, strength));
        }
    }
    if (v > 0.01) addIsland(drawn, 0, v);
    return drawn;
}

std::vector<NotchMiniShape> hideNoSession(double p) {
    std::vector<NotchMiniShape> drawn;
    const double v = hiddenBetween(p, 0.35, 0.55, 0.7, 0.85);
    // The lights go out before the island does: they are gone at 0.4, while the island lasts until
    // 0.55. Both return together.
    const double d = hiddenBetween(p, 0.25, 0.4, 0.7, 0.85);
    if (v > 0.01) addIsland(drawn, 0, v);
    if (d > 0.01)
        for (double left : {W / 2 - 4.5, W / 2 + 1.5}) drawn.push_back(shape(Kind::light, Ink::green, left, 3, 3, 3, 0.85 * d * v));
    return drawn;
}

std::vector<NotchMiniShape> collapseMouseLeave(double p) {
    std::vector<NotchMiniShape> drawn;
    double e = 0;
    // Closed, opening, held open, closing; from 0.65 on the initial 0 stands, so the end of the
    // loop meets its start.
    if (p < 0.12) e = 0;
    else if (p < 0.25) e = rampUp(p, 0.12, 0.25);
    else if (p < 0.5) e = 1;
    else if (p < 0.65) e = rampDown(p, 0.5, 0.65);
    addIsland(drawn, e);
    if (p > 0.05 && p < 0.68) {
        if (p < 0.12) {
            // Glides from the lower right to (W/2 + 2, 8), where the next branch takes over at
            // openness 0.
            const double k = clamped(rampUp(p, 0.05, 0.12));
            addPointer(drawn, W / 2 + 15 + (2 - 15) * k, H - 5 + (8 - (H - 5)) * k);
        } else if (p < 0.5) {
            // Rises by 2 points as the island opens, ending at y = 6, which is where the leaving
            // path starts. Change these end points together or the pointer jumps.
            addPointer(drawn, W / 2 + 2, 8 - 2 * e);
        } else {
            const double k = clamped(rampUp(p, 0.5, 0.68));
            addPointer(drawn, W / 2 + 2 + (W - 2 - (W / 2 + 2)) * k, 6 + (H - 2 - 6) * k);
        }
    }
    return drawn;
}

std::vector<NotchMiniShape> clickJumpCollapse(double p) {
    std::vector<NotchMiniShape> drawn;
    const ClickJumpCollapsePreviewTimeline at = clickJumpCollapsePreviewTimeline(p);
    addIsland(drawn, at.panelOpen);
    if (at.showsClickRing) {
        const double r = at.clickRingRadius;
        drawn.push_back(shape(Kind::ring, Ink::white, W / 2 - r, 16 - r / 2, 2 * r, 2 * r, 0.45 * at.clickRingStrength));
    }
    if (at.showsJumpArrow)
        drawn.push_back(glyph("\u2197", Ink::green, 10, true, W / 2 + 13, at.clickPointY + 10, 0.75 * at.jumpArrowStrength));
    addPointer(drawn, W / 2 + 2 + at.cursorOffset.dx, at.clickPointY + at.cursorOffset.dy);
    return drawn;
}

} // namespace

double cycle(BehaviorAnim) { return 3.5; }

double stillTime(BehaviorAnim animation) {
    // Each time is a chosen phase times the 3.5 second cycle: 1.925 is phase 0.55, where the
    // full-screen glyph is strongest, and 1.995 is 0.57, with the island partly closed. A new
    // cycle length needs new times here.
    switch (animation) {
    case BehaviorAnim::hideFullscreen: return 1.925;
    case BehaviorAnim::hideNoSession: return 1.575;
    case BehaviorAnim::collapseMouseLeave: return 1.995;
    case BehaviorAnim::clickJumpCollapse: return 1.015;
    }
    return 0;
}

double phase(BehaviorAnim animation, double seconds) {
    const double length = cycle(animation);
    // fmod keeps the sign of its first argument, so times before the reference date need one
    // length added: -0.5 becomes 3.0 and gives a phase of about 0.86.
    const double within = std::fmod(seconds, length);
    return (within < 0 ? within + length : within) / length;
}

std::vector<NotchMiniShape> frame(BehaviorAnim animation, double p) {
    switch (animation) {
    case BehaviorAnim::hideFullscreen: return hideFullscreen(p);
    case BehaviorAnim::hideNoSession: return hideNoSession(p);
    case BehaviorAnim::collapseMouseLeave: return collapseMouseLeave(p);
    case BehaviorAnim::clickJumpCollapse: return clickJumpCollapse(p);
    }
    return {};
}

} // namespace torvel::NotchMiniAnim
