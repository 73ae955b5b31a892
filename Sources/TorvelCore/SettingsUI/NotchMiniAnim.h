#pragma once

#include "TorvelCore/SettingsUI/BehaviorAnim.h"
#include "TorvelCore/SettingsUI/NotchMiniShape.h"

#include <vector>

// The small animated island of a behaviour switch: every frame is a pure function of the loop and
// the time, so two tiles of one loop always stand at the same phase.
namespace torvel::NotchMiniAnim {

inline constexpr double tileWidth = 72;
inline constexpr double tileHeight = 48;

// Seconds of one loop.
double cycle(BehaviorAnim animation);
// The time of the one frame shown with reduced motion.
double stillTime(BehaviorAnim animation);
// Where `seconds` (since the reference date) falls in the loop, from 0 up to 1.
double phase(BehaviorAnim animation, double seconds);

// What the tile draws at `phase`, back to front, over its background and outline.
std::vector<NotchMiniShape> frame(BehaviorAnim animation, double phase);

} // namespace torvel::NotchMiniAnim
