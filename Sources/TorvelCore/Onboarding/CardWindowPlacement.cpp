#include "TorvelCore/Onboarding/CardWindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace torvel::CardWindowPlacement {

namespace {

// The frame's top edge: under the band and inside the free area.
double frameTop(const Surroundings& around) {
    return std::max(around.visibleFrame.y, around.screen.y + around.bandHeight) + topInset;
}

} // namespace

double contentHeight(double wanted, const Surroundings* around) {
    double cap = capWithoutScreen;
    if (around) {
        const PanelRect& free = around->visibleFrame;
        const double roomUnderBand = free.y + free.height - frameTop(*around) - around->frame.top - around->frame.bottom;
        cap = std::min(free.height - screenMargin, roomUnderBand);
    }
    return std::max(1.0, std::min(std::ceil(wanted), std::floor(cap)));
}

PanelRect contentFrame(const Surroundings& around, double width, double wantedHeight) {
    const PanelRect& free = around.visibleFrame;
    const FrameExtents& frame = around.frame;
    const double height = contentHeight(wantedHeight, &around);
    const double outerWidth = width + frame.left + frame.right;
    const double outerHeight = height + frame.top + frame.bottom;
    double left = free.x + std::floor((free.width - outerWidth) / 2);
    left = std::max(free.x, std::min(left, free.x + free.width - outerWidth));
    // A free area too short for the band and the card gives up the band before the title bar.
    double top = std::min(frameTop(around), free.y + free.height - outerHeight);
    top = std::max(top, free.y);
    return {left + frame.left, top + frame.top, width, height};
}

} // namespace torvel::CardWindowPlacement
