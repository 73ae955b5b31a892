/*
 * Passes the views' questions about a card's place in the viewport on to ViewportGate's rules,
 * holding no state of its own.
 */
#include "Torvel/List/ListBridge.h"

#include "TorvelCore/List/ViewportGate.h"

namespace torvel {

bool ListBridge::animatesInViewport(bool enabled, double top, double height, double width, double visibleTop,
                                    double visibleHeight) const {
    return ViewportGate::animationsActive(enabled, true,
                                          ViewportGate::nearViewport(top, height, width, visibleTop, visibleHeight));
}

bool ListBridge::buildsCard(bool gated, bool built, double top, double height, double visibleTop,
                            double visibleHeight) const {
    // With gated false the answer is true before any geometry is looked at.
    return !gated || ViewportGate::buildsItem(built, top, height, visibleTop, visibleHeight);
}

} // namespace torvel
