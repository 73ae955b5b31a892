/*
 * Computes the pose transform of each creature scene at a given time, with its motion scaled down
 * to fit the drawing window. A frame function first asks limits for the shares of its scene, then
 * multiplies its raw curve by them. On a miss, limits runs walkLimits, which measures the art and
 * eyes of the pose, grows or shrinks them as the scene does, and divides the free room by the
 * motion wanted. Two tables and two miss counters are shared by all calls without a lock.
 */
#include "TorvelCore/Creatures/Motion/CreatureMotionEnvelope.h"

#include "TorvelCore/Creatures/Motion/CreatureSceneMath.h"
#include "TorvelCore/Creatures/Motion/MascotMotion.h"
#include "TorvelCore/Creatures/Motion/SeededUnit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <map>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>

namespace torvel::CreatureMotionEnvelope {

namespace {

// The largest motion each scene asks for before limiting. The values mirror the amplitudes used in
// the frame functions and curves, so both sides must change together.
struct SceneParameters {
    double scale;
    double wantedLift;
    double wantedDrop;
    double sway;
    double eyeSway;
    double spread;
    double growth;
    double eyeGrowth;
};

SceneParameters parameters(CreatureScene scene) {
    switch (scene) {
    // The lift and drop of 0.78 are the sum of the two sine amplitudes in sleepFrame, 0.51 and
    // 0.27.
    case CreatureScene::sleep: return {0.9, 0.78, 0.78, 0, 0, 0, 0, 0};
    case CreatureScene::atEase: return {1, 0, 0, 0, 0.7, 0, 0.02, 0};
    case CreatureScene::working: return {1, 1, 1, 0, 0, 0, 0, 0};
    // 8 is the highest hop and 1.5 the deepest squat of the hop curve; 0.6 is the shake, 0.03 the
    // widening per unit of squat, and 0.3 the surprise growth of the eyes.
    case CreatureScene::waiting: return {1, 8, 1.5, 0.6, 0, 0.03, 0, 0.3};
    }
    return {1, 0, 0, 0, 0, 0, 0, 0};
}

double ratio(double room, double need) {
    // A motion that is not wanted is not limited. Otherwise negative room, from a pose already
    // outside the window, clamps to 0 and stops the motion.
    if (need <= 0) return 1;
    return std::clamp(room / need, 0.0, 1.0);
}

// Upward travel (negative) scaled by the lift, downward by the drop.
double scaled(double value, const CreatureMotionLimits& limits) { return value < 0 ? value * limits.lift : value * limits.drop; }

// Shrinks towards x = 7.5 and the ground line, the same fixed points the frame's squash uses: with
// s = 0.9, an edge at x = 0 moves to 0.75.
CreatureBounds scaledAbout(const CreatureBounds& box, double s, double foot) {
    if (box.isEmpty()) return box;
    return CreatureBounds{(box.minX - 7.5) * s + 7.5, (box.maxX - 7.5) * s + 7.5, (box.minY - foot) * s + foot,
                          (box.maxY - foot) * s + foot};
}

const std::vector<CreatureRun>& poseRuns(CreatureScene scene, const SpeciesSpec& spec) {
    switch (scene) {
    case CreatureScene::working: return spec.workingArt;
    case CreatureScene::waiting: return spec.waitingArt;
    default: return spec.idleArt;
    }
}

const CreatureFace& poseFace(CreatureScene scene, const SpeciesSpec& spec) {
    switch (scene) {
    case CreatureScene::working: return spec.workingFace;
    case CreatureScene::waiting: return spec.waitingFace;
    default: return spec.idleFace;
    }
}

// An eye without area is no eye.
CreatureBounds eyeBox(const CreatureRect& eye) {
    if (eye.width <= 0 || eye.height <= 0) return CreatureBounds::empty();
    // The offset of 2 matches the one artBounds gives to rows, so eyes and art share one world
    // space.
    return CreatureBounds{eye.x, eye.x + eye.width, eye.y + 2, eye.y + 2 + eye.height};
}

// Plain tables on the main thread: every caller is a view there.
std::unordered_map<std::string, std::pair<SpeciesSpec, CreatureViewportSpec>>& restViewportTable() {
    static std::unordered_map<std::string, std::pair<SpeciesSpec, CreatureViewportSpec>> table;
    return table;
}

// Scene first, then the species id.
struct LimitsKey {
    CreatureScene scene = CreatureScene::sleep;
    std::string speciesID;

    auto operator<=>(const LimitsKey&) const = default;
};

std::map<LimitsKey, std::pair<SpeciesSpec, CreatureMotionLimits>>& limitsTable() {
    static std::map<LimitsKey, std::pair<SpeciesSpec, CreatureMotionLimits>> table;
    return table;
}

// A limits miss for sleep or atEase can raise this counter too, because walkLimits asks for the
// rest viewport.
std::int64_t restViewportMisses = 0;
std::int64_t limitsMisses = 0;

} // namespace

CreatureBounds artBounds(std::span<const CreatureRun> runs) {
    CreatureBounds box = CreatureBounds::empty();
    for (const CreatureRun& run : runs) {
        const CreatureBounds cell{static_cast<double>(run.col), static_cast<double>(run.col + run.width),
                                  static_cast<double>(run.row + 2), static_cast<double>(run.row + 3)};
        // A run of negative width is dropped, but one of width 0 still counts as a line, since
        // isEmpty needs the minimum to exceed the maximum.
        if (!cell.isEmpty()) box = box.united(cell);
    }
    return box;
}

CreatureBounds faceBounds(const CreatureFace& face, double eyeGrowth) {
    CreatureBounds box = eyeBox(face.leftEye).united(eyeBox(face.rightEye));
    if (box.isEmpty()) return box;
    // Half of the growth goes to each side: eyes 2 units tall with eyeGrowth 0.3 gain 0.3 above
    // and 0.3 below.
    const double grown = eyeGrowth * (box.maxY - box.minY) * 0.5;
    box.minY -= grown;
    box.maxY += grown;
    return box;
}

CreatureViewportSpec restViewport(const SpeciesSpec& spec) {
    auto& table = restViewportTable();
    // The id alone is not enough for a hit. A species edited under the same id fails the
    // comparison, is computed again and replaces its old entry.
    if (const auto found = table.find(spec.id); found != table.end() && found->second.first == spec) {
        return found->second.second;
    }
    ++restViewportMisses;
    const CreatureBounds pose = artBounds(spec.idleArt).united(faceBounds(spec.idleFace, 0));
    // The limits are the standard window's square, 0 to 15 by 2.5 to 17.5, with a little slack for
    // rounding. Art in row 0 starts at y = 2 and therefore needs the wide window.
    const bool inside = pose.isEmpty() || (pose.minX >= -0.000000001 && pose.maxX <= 15.000000001 &&
                                           pose.minY >= 2.499999999 && pose.maxY <= 17.500000001);
    const CreatureViewportSpec viewport = inside ? CreatureViewportSpec::standard() : CreatureViewportSpec::wide();
    table.insert_or_assign(spec.id, std::pair{spec, viewport});
    return viewport;
}

CreatureMotionLimits walkLimits(CreatureScene scene, const SpeciesSpec& spec) {
    const SceneParameters p = parameters(scene);
    const double foot = spec.footWorldY;
    CreatureBounds face = faceBounds(poseFace(scene, spec), p.eyeGrowth);
    CreatureBounds pose = artBounds(poseRuns(scene, spec)).united(face);
    // With nothing drawn there is nothing to keep inside, so all shares stay 1.
    if (pose.isEmpty()) return CreatureMotionLimits{};
    pose = scaledAbout(pose, p.scale, foot);
    face = scaledAbout(face, p.scale, foot);

    const CreatureViewportSpec window =
        scene == CreatureScene::sleep || scene == CreatureScene::atEase ? restViewport(spec) : CreatureViewportSpec::wide();
    const double headroom = pose.minY - window.squareTop();
    const double footroom = window.squareBottom() - pose.maxY;

    CreatureMotionLimits limits;
    // For example, a waiting pose whose top is at y = 8 has 6 units of room below the wide
    // square's top at 2; 6 / 8 gives 0.75, and the hop of 8 units becomes 6.
    limits.lift = ratio(headroom, p.wantedLift);
    limits.drop = ratio(footroom, p.wantedDrop);
    // Stretching about the ground line moves an edge in proportion to its distance from that line,
    // so the top and any part below the foot are checked separately.
    limits.grow = std::min(ratio(headroom, p.growth * std::max(0.0, foot - pose.minY)),
                           ratio(footroom, p.growth * std::max(0.0, pose.maxY - foot)));
    // Uses the drop share found above, because the landing widens with the already limited dy. At
    // full drop this is 0.045 per unit of distance from x = 7.5.
    const double spread = p.wantedDrop * p.spread * limits.drop;
    const double leftReach = p.sway + spread * std::max(0.0, 7.5 - pose.minX);
    const double rightReach = p.sway + spread * std::max(0.0, pose.maxX - 7.5);
    // Shake and widening are added as if both peaked together. An edge at 15.5 in the wide window
    // reaches 0.6 + 0.36 = 0.96 with 0.5 of room, giving about 0.52.
    limits.lateral = std::min(ratio(pose.minX, leftReach), ratio(window.w - pose.maxX, rightReach));
    if (!face.isEmpty()) {
        // The eyes also slide on their own. At ease the body asks for no sideways motion, so only
        // this check can lower the share.
        const double eyeLeft = p.sway + p.eyeSway + spread * std::max(0.0, 7.5 - face.minX);
        const double eyeRight = p.sway + p.eyeSway + spread * std::max(0.0, face.maxX - 7.5);
        limits.lateral = std::min({limits.lateral, ratio(face.minX, eyeLeft), ratio(window.w - face.maxX, eyeRight)});
    }
    return limits;
}

CreatureMotionLimits limits(CreatureScene scene, const SpeciesSpec& spec) {
    auto& table = limitsTable();
    LimitsKey key{scene, spec.id};
    if (const auto found = table.find(key); found != table.end() && found->second.first == spec) {
        return found->second.second;
    }
    ++limitsMisses;
    const CreatureMotionLimits computed = walkLimits(scene, spec);
    table.insert_or_assign(std::move(key), std::pair{spec, computed});
    return computed;
}

CreatureSceneFrame sleepFrame(const SpeciesSpec& spec, double t) {
    const CreatureMotionLimits l = limits(CreatureScene::sleep, spec);
    const double v = 0.51 * std::sin(2 * std::numbers::pi * t / spec.rhythm.idlePeriod1) +
                     0.27 * std::sin(2 * std::numbers::pi * t / spec.rhythm.idlePeriod2);
    // Time within a 4 s cycle; the half-open eyes narrow further between 3.5 s and 3.7 s.
    const double p = t - 4 * std::trunc(t / 4);
    CreatureSceneFrame frame;
    frame.dy = scaled(v, l);
    // Must equal the sleep scale in parameters, since the limits were measured on the shrunken
    // pose.
    frame.squashX = frame.squashY = 0.9;
    frame.blinkPhase = p > 3.5 && p < 3.7 ? 0.15 : 0.5;
    return frame;
}

CreatureSceneFrame atEaseFrame(const SpeciesSpec& spec, double t, std::uint64_t atEaseSeed) {
    const CreatureMotionLimits l = limits(CreatureScene::atEase, spec);
    const std::uint64_t k = spec.rhythm.quirkSeed ^ atEaseSeed;
    const std::int64_t n = windowIndex(t / 7.5);
    double glance = 0;
    if (seededUnit(k, 0x9d2c, n) > 0.3) {
        // The glance starts 1.5 s to 5.625 s into its 7.5 s window and lasts 1.1 s, so it always
        // ends before the next window draws new values.
        const double start = static_cast<double>(n) * 7.5 + (0.2 + 0.55 * seededUnit(k, 0, n)) * 7.5;
        const double u = t - start;
        if (u >= 0 && u < 1.1) glance = 0.7 * std::sin(std::numbers::pi * u / 1.1);
        // Gives 0 or 1: a draw below 0.5 turns the glance to the left, the rest to the right.
        const double turns = std::trunc(2 * seededUnit(k, 0x51de, n));
        if (static_cast<std::int64_t>(turns) % 2 == 0) glance = -glance;
    }
    CreatureSceneFrame frame;
    frame.faceDX = l.lateral * glance;
    frame.squashY = 1 + l.grow * (CreatureSceneMath::atEaseBreathScale(t) - 1);
    frame.blinkPhase = std::max(MascotMotion::blink(t, spec.rhythm.blinkSeed ^ atEaseSeed), 0.12);
    return frame;
}

namespace {

// Needs frame.dy already scaled by the limits. Only the widening takes a share, as flattening
// pulls the top towards the ground: at dy = 1.5 squashY is 0.97 and squashX at most 1.045.
void landingSquash(CreatureSceneFrame& frame, const CreatureMotionLimits& l) {
    if (frame.dy > 0.5) {
        frame.squashY = 1 - 0.02 * frame.dy;
        frame.squashX = 1 + l.lateral * 0.03 * frame.dy;
    }
}

} // namespace

CreatureSceneFrame waitingFrame(const SpeciesSpec& spec, double t) {
    const CreatureMotionLimits l = limits(CreatureScene::waiting, spec);
    const double p = std::fmod(t, 3.5) / 3.5;
    CreatureSceneFrame frame;
    frame.dy = scaled(CreatureSceneMath::jumpY(p), l);
    landingSquash(frame, l);
    if (p > 0.15 && p < 0.55) frame.shakeX = l.lateral * 0.6 * std::sin(80 * p);
    if (p > 0.03 && p < 0.15) frame.eyeScale = 1.3;
    return frame;
}

CreatureSceneFrame joyHopFrame(const SpeciesSpec& spec, double t) {
    // Written as a negated range so that a time that is not a number also gives the rest frame.
    if (!(t > 0 && t < 0.6975)) return CreatureSceneFrame{};
    static constexpr std::array<CreatureSceneMath::Key, 2> landing{{{0.25, 1.5}, {0.285, 0}}};
    // Holds the hop in steps of 0.05 s, so t = 0.12 counts as 0.1. The tiny addition keeps a time
    // on a step from falling to the one before through rounding.
    const double q = std::floor((t + 0.000000001) / 0.05) * 0.05;
    // Enters the waiting loop 0.3 s in, during the crouch-to-hop stretch; the end at 0.6975 s
    // lands on phase 0.285.
    const double p = q / 3.5 + 0.08571428571428572;
    // Past 0.25 the waiting curve would rise into its second hop, so the landing keys bring the
    // creature back to the ground instead.
    const double hop = p <= 0.25 ? CreatureSceneMath::lerp(CreatureSceneMath::hopKeys(), p)
                                 : CreatureSceneMath::lerp(landing, p);
    const CreatureMotionLimits l = limits(CreatureScene::waiting, spec);
    CreatureSceneFrame frame;
    frame.dy = scaled(hop, l);
    landingSquash(frame, l);
    return frame;
}

CreatureSceneFrame workingFrame(const SpeciesSpec& spec, double t) {
    const CreatureMotionLimits l = limits(CreatureScene::working, spec);
    CreatureSceneFrame frame;
    frame.dy = scaled(CreatureSceneMath::workBounce(t, spec.rhythm), l);
    frame.blinkPhase = std::max(MascotMotion::blink(t, spec.rhythm.blinkSeed), 0.1);
    return frame;
}

std::int64_t restViewportComputations() { return restViewportMisses; }
std::int64_t limitsComputations() { return limitsMisses; }

} // namespace torvel::CreatureMotionEnvelope
