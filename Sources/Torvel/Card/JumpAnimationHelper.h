#pragma once

#include <array>

namespace torvel::JumpAnimationHelper {

// The card's shake after a failed jump, in points; it ends where it started.
inline constexpr std::array<int, 7> shakeSequence{8, -8, 6, -6, 3, -3, 0};

} // namespace torvel::JumpAnimationHelper
