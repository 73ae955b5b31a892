#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel {

// What the closed island's pill needs of the pinned cards: how many there are and when the oldest
// arrived. The derived refresh finds them once per store turn, so drawing the pill never walks
// the cards.
struct PinnedPillFacts {
    std::int64_t count = 0;
    std::optional<TimePoint> oldestArrival;

    bool operator==(const PinnedPillFacts&) const = default;
};

} // namespace torvel
