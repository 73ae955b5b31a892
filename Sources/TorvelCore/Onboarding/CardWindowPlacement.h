#pragma once

#include "TorvelCore/Support/PanelGeometry.h"

namespace torvel {

// Where a card window (first run, What's New) stands on its screen: centred across the free area,
// its top clear of the island's closed band, and its whole frame, title bar included, on screen so
// that it can be seen and dragged. Points, y growing downwards.
namespace CardWindowPlacement {

inline constexpr double topInset = 8;
inline constexpr double screenMargin = 80;
inline constexpr double capWithoutScreen = 820;

// The window manager's decoration around the content on each side.
struct FrameExtents {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    bool operator==(const FrameExtents&) const = default;
};

struct Surroundings {
    PanelRect screen;
    // The screen less the desktop's own panels.
    PanelRect visibleFrame;
    // Height of the band the closed island fills from the screen's top edge.
    double bandHeight = 0;
    FrameExtents frame;
};

// The content's height: the card's own, within the free height less the margin and within the room
// under the band; `capWithoutScreen` without a screen. At least 1.
double contentHeight(double wanted, const Surroundings* surroundings);

// The content's rectangle for a card of `width` that wants `wantedHeight`.
PanelRect contentFrame(const Surroundings& surroundings, double width, double wantedHeight);

} // namespace CardWindowPlacement

} // namespace torvel
