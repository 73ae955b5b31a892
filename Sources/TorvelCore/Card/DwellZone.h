#pragma once

#include "TorvelCore/Support/PanelGeometry.h"

namespace torvel {

// Whether the pointer rests in the part of a card that opens its conversation well on hover:
// the identity row left of its control run, and, while the well is open, the content lane, the
// well and the gap between them, so the pointer can travel down into the open well.
struct DwellZone {
    using Point = PanelPoint;
    using Rect = PanelRect;

    // The well counts as at least this tall, so a short well is easy to reach.
    static constexpr double minimumWellHeight = 143;

    Rect row;   // the identity row
    Rect run;   // the control run inside it
    Rect lane;  // the content column
    Rect well;  // the conversation well

    // The row's part that counts: left of the run when the run sits inside it.
    Rect rowZone() const;
    bool contains(Point pointer, bool conversationOpen) const;
};

} // namespace torvel
