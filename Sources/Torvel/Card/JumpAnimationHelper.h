#pragma once

#include <array>
#include <vector>

namespace torvel::JumpAnimationHelper {

// The card's shake after a failed jump, in points; it ends where it started.
inline constexpr std::array<int, 7> shakeSequence{8, -8, 6, -6, 3, -3, 0};

// The offsets a failure shake runs through: none at all when the user asked for less motion.
inline std::vector<int> runShake(bool reduceMotion) {
    if (reduceMotion) return {};
    return {shakeSequence.begin(), shakeSequence.end()};
}

} // namespace torvel::JumpAnimationHelper
