/*
 * Snaps the pointer to a slot within the band and turns that slot into the seat a release gives
 * the group.
 */
#include "TorvelCore/List/Drag/GroupDragState.h"

#include <algorithm>

namespace torvel {

GroupDropSnapper::Slot GroupDragState::snapped() const {
    return GroupDropSnapper::snap(pointerY, slots, draggedIndex, band);
}

std::optional<GroupDragState::Drop> GroupDragState::drop() const {
    if (slots.empty()) return std::nullopt;
    const int index = snapped().index;
    // The slots just above and just below the group both leave it in place.
    if (index == draggedIndex || index == draggedIndex + 1) return std::nullopt;
    const int upper = std::min(band.upper, static_cast<int>(draggableLabels.size()));
    const int lower = std::max(band.lower, 0);
    Drop result;
    for (int at = lower; at < upper; ++at) result.bandLabels.push_back(draggableLabels[static_cast<std::size_t>(at)]);
    // Slots are counted with the group still in the list, so one further down loses one: group 2
    // dropped at slot 5 in a band from 2 gets seat 2.
    result.seat = (index > draggedIndex ? index - 1 : index) - band.lower;
    return result;
}

} // namespace torvel
