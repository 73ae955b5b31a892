/*
 * Flattens the drawn groups into one list of card slots, chooses a slot for a pointer, and turns
 * the chosen slot into a group and seat. The verdict works on positioned slots whose `index` ties
 * them back to the candidate list, so both lists must be numbered alike.
 */
#include "TorvelCore/Organization/Drops/CardDropResolver.h"

#include <cmath>
#include <cstddef>

namespace torvel::CardDropResolver {

std::vector<Slot> candidates(const std::vector<DrawnGroup>& groups, bool draggingPinned) {
    std::vector<Slot> slots;
    for (const DrawnGroup& group : groups) {
        if (group.folded) {
            slots.push_back({group.label, 0, Slot::Kind::strip, {}});
            continue;
        }
        const int count = static_cast<int>(group.keys.size());
        // With five cards, two of them pinned, a pinned card gets seats 0 to 2 and an unpinned one
        // 2 to 5. Seat 2 is `pastLast` for the pinned card although an unpinned card follows.
        const int first = draggingPinned ? 0 : group.pinnedCount;
        const int last = draggingPinned ? group.pinnedCount : count;
        for (int seat = first; seat <= last; ++seat) {
            if (seat == last) {
                slots.push_back({group.label, seat, Slot::Kind::pastLast, {}});
            } else {
                slots.push_back({group.label, seat, Slot::Kind::beforeCard, group.keys[static_cast<std::size_t>(seat)]});
            }
        }
    }
    return slots;
}

// Unless a refusing group takes the pointer, `slots` must hold at least one entry, because the
// nearest search starts from `slots[0]`.
Verdict verdict(Point pointer, const std::vector<GroupDropSnapper::Slot>& slots, int,
                const std::vector<RefusedGroup>& refused, const std::vector<PinnedWall>& walls,
                const std::vector<HeaderZone>& headerZones) {
    for (const RefusedGroup& group : refused) {
        if (group.frame.contains(pointer)) return {Verdict::Kind::refused, 0, false, group.label};
    }
    std::optional<std::size_t> chosen;
    for (const HeaderZone& zone : headerZones) {
        // The range is half-open, so a pointer on the edge shared by two zones belongs to the
        // lower one.
        if (!(zone.top <= pointer.y && pointer.y < zone.bottom)) continue;
        for (std::size_t at = 0; at < slots.size(); ++at) {
            if (slots[at].index == zone.slotIndex) {
                chosen = at;
                break;
            }
        }
        // The first zone under the pointer ends the search even when no slot has its index; the
        // nearest slot is then used.
        break;
    }
    if (!chosen) {
        chosen = 0;
        double distance = std::abs(slots[0].y - pointer.y);
        for (std::size_t at = 0; at < slots.size(); ++at) {
            if (slots[at].index < 0 || slots[at].index >= static_cast<int>(slots.size())) continue;
            const double here = std::abs(slots[at].y - pointer.y);
            if (here < distance) {
                distance = here;
                chosen = at;
            }
        }
    }
    const GroupDropSnapper::Slot& slot = slots[*chosen];
    bool clamped = false;
    for (const PinnedWall& wall : walls) {
        // The slot must lie within half a point of the wall's bottom: bottom 100, slot 100.3 and
        // pointer 80 clamp. The chosen index stays as it is.
        if (pointer.y < wall.bottom && std::abs(slot.y - wall.bottom) <= 0.5) clamped = true;
    }
    return {Verdict::Kind::seat, slot.index, clamped, {}};
}

std::optional<Target> target(const Slot& slot, const std::string& draggedGroup, int draggedSeat) {
    if (slot.kind == Slot::Kind::strip) {
        if (slot.group == draggedGroup) return std::nullopt;
        return Target{slot.group, std::nullopt};
    }
    if (slot.group != draggedGroup) return Target{slot.group, slot.seat};
    if (slot.seat == draggedSeat || slot.seat == draggedSeat + 1) return std::nullopt;
    // Slot seats still count the dragged card, target seats do not. For a card at seat 1, slot 4
    // gives seat 3 and slot 0 gives seat 0, while slots 1 and 2 leave it in place.
    return Target{slot.group, draggedSeat < slot.seat ? slot.seat - 1 : slot.seat};
}

std::optional<int> firstSlotIndex(const std::string& of, const std::vector<Slot>& in) {
    for (std::size_t at = 0; at < in.size(); ++at) {
        if (in[at].group == of) return static_cast<int>(at);
    }
    return std::nullopt;
}

} // namespace torvel::CardDropResolver
