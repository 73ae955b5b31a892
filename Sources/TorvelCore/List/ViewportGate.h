#pragma once

namespace torvel::ViewportGate {

inline constexpr double band = 96;

// Whether an item spanning [top, top + height) lies within the band around the visible part
// [visibleTop, visibleTop + visibleHeight) of its scroll view. An empty item, or one outside any
// scroll view (no visible height), counts as near.
bool nearViewport(double top, double height, double width, double visibleTop, double visibleHeight);
// Whether a card of the list is built as a real item now, or stands as a placeholder of its height.
// Cards within half a visible height (at least the band) above or below the visible part are
// built, so a card is ready a little before it scrolls in while a long list holds few built
// cards; a built card stays built until it is twice that away, so the height it takes on when
// built cannot undo it. Outside any scroll view (no visible height) every card is built.
bool buildsItem(bool built, double top, double height, double visibleTop, double visibleHeight);
// Gating only switches animations off: with the gate off they run as the surroundings allow.
bool animationsActive(bool enabled, bool inherited, bool near);

} // namespace torvel::ViewportGate
