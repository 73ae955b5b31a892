/*
 * Limits a requested seat to the pinned or the unpinned stretch of the destination.
 */
#include "TorvelCore/Organization/Drops/CardMoveSeat.h"

#include <algorithm>

namespace torvel::CardMoveSeat {

std::optional<long long> clamped(std::optional<long long> seat, bool movingPinned, long long pinnedCount,
                                 long long others) {
    if (!seat) return std::nullopt;
    if (movingPinned) return *seat < 0 ? 0 : std::min(*seat, pinnedCount);
    // With two pinned among five others, seat 0 becomes 2 and seat 9 becomes 5.
    return std::max(std::min(*seat, others), pinnedCount);
}

} // namespace torvel::CardMoveSeat
