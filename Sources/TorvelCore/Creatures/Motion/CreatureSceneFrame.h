#pragma once

#include <array>
#include <cstdint>

namespace torvel {

enum class CreatureScene : std::uint8_t { sleep, atEase, working, waiting };

inline constexpr std::array<CreatureScene, 4> allCreatureScenes{CreatureScene::sleep, CreatureScene::atEase,
                                                                CreatureScene::working, CreatureScene::waiting};

// A drawing window in world units; the limits measure against the square of side `w` around it.
struct CreatureViewportSpec {
    double w = 15;
    double h = 12;
    double y0 = 4;

    static CreatureViewportSpec standard() { return {15, 12, 4}; }
    static CreatureViewportSpec wide() { return {16, 14, 3}; }
    double squareTop() const { return y0 - (w - h) / 2; }
    double squareBottom() const { return y0 + h + (w - h) / 2; }

    bool operator==(const CreatureViewportSpec&) const = default;
};

// The shares, 0 to 1, of a scene's upward, downward, sideways and growing motion that keep the pose
// inside its window.
struct CreatureMotionLimits {
    double lift = 1;
    double drop = 1;
    double lateral = 1;
    double grow = 1;

    bool operator==(const CreatureMotionLimits&) const = default;
};

// The pose transform of one moment.
struct CreatureSceneFrame {
    // Vertical offset of the whole pose in world units; negative is up.
    double dy = 0;
    // About x = 7.5.
    double squashX = 1;
    // About the ground line.
    double squashY = 1;
    double shakeX = 0;
    // Sideways offset of the eyes only.
    double faceDX = 0;
    // Factor on the eyes' height (widening in surprise).
    double eyeScale = 1;
    // Eye openness, a second factor on their height.
    double blinkPhase = 1;

    bool operator==(const CreatureSceneFrame&) const = default;
};

} // namespace torvel
