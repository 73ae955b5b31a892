/*
 * Shifts both frames upwards by the motion's offsets; with the standard 18 points, a panel at y 0
 * rises to y -18.
 */
#include "Torvel/Panel/Screens/PanelScreenHopFrames.h"

namespace torvel {

PanelScreenHopFrames PanelScreenHopFrames::make(const QRectF& current, const QRectF& target,
                                                const PanelScreenHopMotion& motion) {
    return PanelScreenHopFrames{current.translated(0, -motion.outgoingOffset),
                                target.translated(0, -motion.incomingOffset)};
}

} // namespace torvel
