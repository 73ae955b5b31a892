/*
 * Computes poses from the scene and the time alone, keeping nothing between calls, so a picture
 * can be asked for at any t in any order. state() starts from the rest pose and lets one branch
 * per scene change the fields it needs; the sleep and at-ease branches share the breathing curve,
 * and the alert branch reads the key tables. z() stands apart and places one floating sleep
 * letter.
 */
#include "TorvelCore/Creatures/Rivad/RivadMotion.h"

#include "TorvelCore/Creatures/Motion/CreatureSceneMath.h"
#include "TorvelCore/Creatures/Motion/MascotMotion.h"
#include "TorvelCore/Creatures/Motion/SeededUnit.h"

#include <array>
#include <cmath>
#include <numbers>

namespace torvel::RivadMotion {

namespace {

constexpr std::array<std::pair<double, std::string_view>, 7> alertFrames{{
    {0.12, "a"}, {0.48, "b"}, {0.26, "c"}, {0.16, "b"}, {0.26, "c"}, {1.62, "b"}, {0.40, "a"},
}};

// Pairs of cycle fraction and dip in cells. The near-vertical step from 0.036 to 0.037 falls at
// about 0.12 s of the 3.3 s cycle, just as the first entry of alertFrames ends, so shifting one
// table means shifting the other.
constexpr std::array<CreatureSceneMath::Key, 11> alertDip{{
    {0, 0}, {0.036, 0}, {0.037, 0.6}, {0.07, 0}, {0.62, 0}, {0.64, 0.45}, {0.665, 0}, {0.7, 0}, {0.72, 0.45}, {0.745, 0}, {1, 0},
}};
constexpr std::array<CreatureSceneMath::Key, 5> bangOpacityKeys{{{0, 0}, {0.03, 1}, {0.78, 1}, {0.86, 0}, {1, 0}}};
constexpr std::array<CreatureSceneMath::Key, 5> bangScaleKeys{{{0, 0.5}, {0.03, 1.22}, {0.11, 1.0}, {0.78, 1.0}, {0.86, 0}}};

// The fractional part of t / period, keeping the sign of t.
double phase(double t, double period) {
    const double cycles = t / period;
    return cycles - std::trunc(cycles);
}

// Breathing in over 35 % of the cycle, out until 80 %, then still.
double breath(double p) {
    if (p < 0.35) return 0.5 - 0.5 * std::cos(std::numbers::pi * p / 0.35);
    if (p < 0.8) return 0.5 + 0.5 * std::cos(std::numbers::pi * (p - 0.35) / 0.45);
    return 0;
}

} // namespace

std::span<const std::pair<double, std::string_view>> alertSequence() { return alertFrames; }

RivadPoseState state(ZovuvScene scene, double t, std::uint64_t atEaseSeed) {
    RivadPoseState pose;
    switch (scene) {
    case ZovuvScene::sleep:
        pose.sx = 0.93;
        pose.sy = 0.93 * (1 + 0.045 * breath(phase(t, 5.7)));
        break;
    case ZovuvScene::atEase: {
        const std::uint64_t s = atEaseSeed;
        pose.sy = 1 + 0.022 * breath(phase(t, 5.1));
        pose.blink = std::max(MascotMotion::blink(t, s ^ 0xA11), 0.1);
        const std::int64_t n = windowIndex(t / 7.5);
        double g = 0;
        if (seededUnit(s, 0x973D, n) > 0.3) {
            // For a draw between 0 and 1 a glance starts 0.2 to 0.75 into its window, so it begins
            // by 5.625 s, ends by 6.725 s and is not cut off at the 7.5 s border.
            const double start = static_cast<double>(n) * 7.5 + (0.2 + 0.55 * seededUnit(s, 0xA11, n)) * 7.5;
            const double local = t - start;
            if (local >= 0 && local < 1.1) g = 0.7 * std::sin(std::numbers::pi * local / 1.1);
        }
        const auto d = static_cast<std::int64_t>(std::trunc(2 * seededUnit(s, 0x5BCF, n)));
        pose.faceDX = d % 2 != 0 ? g : -g;
        break;
    }
    case ZovuvScene::work: {
        const MascotMotion::TypingStroke stroke = MascotMotion::typingStroke(t, 0.17, 0xA12);
        if (stroke.active && stroke.slot > 0) pose.frame = stroke.slot % 2 == 0 ? "b" : "c";
        const std::int64_t n = windowIndex(t / 12.4);
        double e = 0;
        if (seededUnit(0, 0x973F, n) > 0.3) {
            const double start = static_cast<double>(n) * 12.4 + (0.2 + 0.55 * seededUnit(0, 0xA13, n)) * 12.4;
            const double local = t - start;
            if (local >= 0 && local < 1.5) e = std::sin(std::numbers::pi * local / 1.5);
        }
        // e is above 0.5 from 0.25 s to 1.25 s into its 1.5 s swing, and then frame "d" replaces
        // the typing frame chosen above.
        if (e > 0.5) pose.frame = "d";
        pose.dy = (1 - e) * 0.45 * std::sin(2 * std::numbers::pi * t / 0.47) + e * 0.2 * std::sin(2 * std::numbers::pi * t / 3.4);
        pose.blink = std::max(MascotMotion::blink(t, 0xA14), 0.1);
        break;
    }
    case ZovuvScene::alert: {
        const double h = std::fmod(t, 3.30);
        // Stays if rounding leaves the summed durations at or below h; it is also the last entry's
        // key. For h = 0.5 the sums run 0.12, 0.60, so "b" shows.
        pose.frame = "a";
        double total = 0;
        for (const auto& [duration, key] : alertFrames) {
            total += duration;
            if (total > h) {
                pose.frame = std::string(key);
                break;
            }
        }
        const double p = std::fmod(t, 3.3) / 3.3;
        pose.dy = CreatureSceneMath::lerp(alertDip, p);
        pose.bangOpacity = CreatureSceneMath::lerp(bangOpacityKeys, p);
        pose.bangScale = CreatureSceneMath::lerp(bangScaleKeys, p);
        pose.eyeScale = p > 0.036 && p < 0.13 ? 1.25 : 1;
        pose.faceAlert = pose.bangOpacity > 0.4;
        pose.bangOrigin = {13, 4 + 0.1 * pose.dy};
        break;
    }
    }
    return pose;
}

RivadZ z(int index, double t, double size) {
    const double i = index;
    const double period = 3.3 + 0.45 * i;
    double p = std::fmod(t - 1.05 * i, period) / period;
    // A letter whose delay has not passed has a negative p and waits at its starting point: letter
    // 1 at t = 0 gives -0.28.
    if (!(p >= 0)) p = 0;
    const double fade = p < 0.72 ? 1 : 0.7 * (1 - p) / 0.28;
    return RivadZ{std::max((0.16 + 0.12 * p) * size, 6.0), (0.78 - 0.14 * i) * fade,
                  (0.2 + 0.05 * i + 0.022 * std::sin(2 * std::numbers::pi * p)) * size, -(0.2 + 0.36 * p) * size};
}

} // namespace torvel::RivadMotion
