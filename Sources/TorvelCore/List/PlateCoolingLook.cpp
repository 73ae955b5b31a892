/*
 * Blends linearly between the cooled and the normal look: warmth 0.5 gives saturation 0.575 and
 * opacity 0.75.
 */
#include "TorvelCore/List/PlateCoolingLook.h"

#include <algorithm>

namespace torvel::SessionListView {

PlateCoolingLook PlateCoolingLook::make(bool cooling, double warmth) {
    if (!cooling) return {};
    const double w = std::clamp(warmth, 0.0, 1.0);
    return {w * 0.85 + 0.15, w * 0.5 + 0.5, false};
}

} // namespace torvel::SessionListView
