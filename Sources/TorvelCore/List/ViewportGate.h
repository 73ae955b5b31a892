#pragma once

namespace torvel::ViewportGate {

inline constexpr double band = 96;

// Whether an item spanning [top, top + height) lies within the band around the visible part
// [visibleTop, visibleTop + visibleHeight) of its scroll view. An empty item, or one outside any
// scroll view (no visible height), counts as near.
bool nearViewport(double top, double height, double width, double visibleTop, double visibleHeight);
// Gating only switches animations off: with the gate off they run as the surroundings allow.
bool animationsActive(bool enabled, bool inherited, bool near);

} // namespace torvel::ViewportGate
