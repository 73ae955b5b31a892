#pragma once

#include <optional>
#include <vector>

// Where a dragged group header lands: the gaps between the groups, snapped within the band of
// groups the dragged one may move among.
namespace torvel::GroupDropSnapper {

struct Slot {
    int index = 0;
    double y = 0;
    bool operator==(const Slot&) const = default;
};

struct Snapped {
    Slot slot;
    bool clampedToBand = false;
    bool operator==(const Snapped&) const = default;
};

// A half-open range of group indices.
struct Band {
    int lower = 0;
    int upper = 0;
};

// One slot in the gap before each header, and one after the last group.
std::vector<Slot> slots(const std::vector<double>& headerTops, double contentBottom, double gap);

// The nearest slot inside the band (its last group's trailing gap included); ties keep the
// earlier slot. `slots` must not be empty.
Slot snap(double pointerY, const std::vector<Slot>& slots, int dragged, Band band);

// As `snap`, and whether the pointer is nearer a gap above the band than any inside it.
Snapped snapInBand(double pointerY, const std::vector<Slot>& slots, int dragged, Band band);

// The dragged group's new index; none for the gaps on either side of it.
std::optional<int> destination(int slot, int dragged);

} // namespace torvel::GroupDropSnapper
