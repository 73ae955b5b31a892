#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <cstdint>

// The hue of a used percentage: calm below 50, amber from 50 to 80, red above 80; never clamped.
namespace torvel::UsageMeterLoad {

inline constexpr std::int64_t amberAtOrAbove = 50;
inline constexpr std::int64_t redAbove = 80;

ThemeColor hue(std::int64_t usedPercentage);

} // namespace torvel::UsageMeterLoad
