#pragma once

#include "TorvelCore/Creatures/Rivad/RivadPoseState.h"
#include "TorvelCore/Creatures/Rivad/ZovuvScene.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

// The Rivad rabbit's motion: which frame shows and how the figure squashes, bobs, blinks, glances
// and raises its exclamation mark, as a pure function of the scene and the animation time.
namespace torvel::RivadMotion {

// The alert scene's frames, (seconds, frame key): 3.30 s in all.
std::span<const std::pair<double, std::string_view>> alertSequence();

// The seed matters only at ease.
RivadPoseState state(ZovuvScene scene, double t, std::uint64_t atEaseSeed);
// Sleep letter 0, 1 or 2 for a mascot of side `size` points.
RivadZ z(int index, double t, double size);

} // namespace torvel::RivadMotion
