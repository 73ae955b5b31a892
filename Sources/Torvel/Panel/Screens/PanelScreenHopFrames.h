#pragma once

#include "Torvel/Panel/Screens/PanelScreenHopMotion.h"

#include <QRectF>

namespace torvel {

// The two waypoints of a screen hop, in Qt's global coordinates (y grows downwards, so rising
// means a smaller y).
struct PanelScreenHopFrames {
    // Where the panel rises to on the old screen.
    QRectF outgoing;
    // Where it waits on the new screen before the drop.
    QRectF incoming;

    bool operator==(const PanelScreenHopFrames&) const = default;

    static PanelScreenHopFrames make(const QRectF& current, const QRectF& target, const PanelScreenHopMotion& motion);
};

} // namespace torvel
