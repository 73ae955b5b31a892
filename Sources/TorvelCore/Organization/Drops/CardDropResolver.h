#pragma once

#include "TorvelCore/Organization/Drops/GroupDropSnapper.h"
#include "TorvelCore/Support/PanelGeometry.h"

#include <optional>
#include <string>
#include <vector>

// Where a dragged card lands: the drop slots of the drawn groups, the verdict for a pointer and
// the group and seat a chosen slot means. Positions are panel points, y growing downwards.
namespace torvel::CardDropResolver {

using Point = PanelPoint;
using Rect = PanelRect;

struct DrawnGroup {
    std::string label;
    std::vector<std::string> keys;  // pinned cards first
    int pinnedCount = 0;
    bool folded = false;
    bool operator==(const DrawnGroup&) const = default;
};

struct Slot {
    enum class Kind { beforeCard, pastLast, strip };

    std::string group;
    int seat = 0;  // over all drawn keys of the group, pinned ones included
    Kind kind = Kind::pastLast;
    std::string beforeKey;  // for `beforeCard`
    bool operator==(const Slot&) const = default;
};

struct Target {
    std::string group;
    std::optional<int> seat;  // among the destination's keys without the dragged card; none: last
    bool operator==(const Target&) const = default;
};

struct RefusedGroup {
    std::string label;
    Rect frame;
};

struct PinnedWall {
    std::string group;
    double top = 0;
    double bottom = 0;
};

struct HeaderZone {
    std::string group;
    double top = 0;
    double bottom = 0;
    int slotIndex = 0;
};

struct Verdict {
    enum class Kind { seat, refused };

    Kind kind = Kind::seat;
    int index = 0;  // into the candidate list, for `seat`
    bool clampedToBand = false;
    std::string group;  // the refusing group, for `refused`
    bool operator==(const Verdict&) const = default;
};

// The slots a card may land in, group by group: a folded group's strip, else every place of the
// pinned block (for a pinned card) or of the unpinned rest, the last one past the last card.
std::vector<Slot> candidates(const std::vector<DrawnGroup>& groups, bool draggingPinned);

// Refusing groups first, then the header under the pointer, else the nearest slot (ties: the
// earlier); a slot at a pinned wall's bottom under a pointer above it is clamped.
Verdict verdict(Point pointer, const std::vector<GroupDropSnapper::Slot>& slots, int dragged,
                const std::vector<RefusedGroup>& refused, const std::vector<PinnedWall>& walls,
                const std::vector<HeaderZone>& headerZones);

// The group and seat of a chosen slot for the card at `draggedGroup` / `draggedSeat`; none when
// the drop changes nothing.
std::optional<Target> target(const Slot& slot, const std::string& draggedGroup, int draggedSeat);

std::optional<int> firstSlotIndex(const std::string& of, const std::vector<Slot>& in);

} // namespace torvel::CardDropResolver
