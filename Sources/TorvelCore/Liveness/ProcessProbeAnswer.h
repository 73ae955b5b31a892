#pragma once

namespace torvel {

// What one look at a watched process finds.
struct ProcessProbeAnswer {
    bool isLive = false;
    // Still running, but the parent it had when the watch began has ended and it was handed on.
    bool isReparentedOrphan = false;

    bool operator==(const ProcessProbeAnswer&) const = default;
};

} // namespace torvel
