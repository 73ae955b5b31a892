#pragma once

#include <optional>

namespace torvel::CardMoveSeat {

// Where a moved card may sit among the `others` drawn in its destination, of which the first
// `pinnedCount` are pinned: a pinned card stays among the pinned cards at the top, an unpinned
// one lands below every pinned card. No seat stays no seat (the model places the card).
std::optional<long long> clamped(std::optional<long long> seat, bool movingPinned, long long pinnedCount,
                                 long long others);

} // namespace torvel::CardMoveSeat
