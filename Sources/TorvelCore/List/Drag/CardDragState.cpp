/*
 * Works out where a drag stands from the geometry stored at its start and the current pointer. The
 * verdict is computed anew at each call and nothing is cached, so updating pointerX and pointerY
 * is enough to move the drag. The chosen candidate, and through it the target and the halo, follow
 * from that verdict.
 */
#include "TorvelCore/List/Drag/CardDragState.h"

namespace torvel {

CardDropResolver::Verdict CardDragState::verdict() const {
    if (slots.empty()) return {CardDropResolver::Verdict::Kind::refused, 0, false, {}};
    return CardDropResolver::verdict({pointerX, pointerY}, slots, draggedIndex, refused, walls, headerZones);
}

const CardDropResolver::Slot* CardDragState::chosenCandidate() const {
    const CardDropResolver::Verdict chosen = verdict();
    if (chosen.kind != CardDropResolver::Verdict::Kind::seat) return nullptr;
    if (chosen.index < 0 || chosen.index >= static_cast<int>(candidates.size())) return nullptr;
    // Points into candidates, so it holds only while that list is unchanged.
    return &candidates[static_cast<std::size_t>(chosen.index)];
}

std::optional<CardDropResolver::Target> CardDragState::target() const {
    const CardDropResolver::Slot* candidate = chosenCandidate();
    if (!candidate) return std::nullopt;
    return CardDropResolver::target(*candidate, group, seat);
}

std::optional<CardDragState::Halo> CardDragState::halo() const {
    const CardDropResolver::Slot* candidate = chosenCandidate();
    if (!candidate || candidate->group == group) return std::nullopt;
    const auto frame = sectionFrames.find(candidate->group);
    if (frame == sectionFrames.end()) return std::nullopt;
    return Halo{candidate->group, frame->second};
}

std::optional<GroupDropSnapper::Slot> CardDragState::snapped() const {
    if (slots.empty()) return std::nullopt;
    const CardDropResolver::Verdict chosen = verdict();
    if (chosen.kind == CardDropResolver::Verdict::Kind::seat && chosen.index >= 0 &&
        chosen.index < static_cast<int>(candidates.size())) {
        for (const GroupDropSnapper::Slot& slot : slots) {
            if (slot.index == chosen.index) return slot;
        }
    }
    // Reached when the verdict names no seat or no slot carries its index. The choice then rests
    // on pointerY and ignores pointerX, so a refused drop still has a line. With 5 slots the range
    // is 0 to 4.
    const int last = static_cast<int>(slots.size()) - 1;
    return GroupDropSnapper::snap(pointerY, slots, draggedIndex, {0, last});
}

} // namespace torvel
