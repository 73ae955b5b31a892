/*
 * Works out where a dragged group header may land, and describes a move to a new place. For a
 * pointer drag, begin gathers the band, the slots and the starting position into one state;
 * stepMove needs no frames and goes from the section order straight to groupMove. Bands, slots and
 * indices are all positions in the passed list, so they fit together only when they come from the
 * same sections in the same order. Both begin and stepMove give none for a label that no section
 * has.
 */
#include "TorvelCore/List/Drag/GroupDragGeometry.h"

#include <algorithm>
#include <limits>

namespace torvel::GroupDragGeometry {

namespace {

std::optional<std::size_t> indexOf(const std::string& label, const std::vector<DragSection>& sections) {
    for (std::size_t at = 0; at < sections.size(); ++at) {
        if (sections[at].label == label) return at;
    }
    return std::nullopt;
}

} // namespace

std::optional<GroupDropSnapper::Band> dragBand(const std::string& label, const std::vector<DragSection>& sections) {
    const std::optional<std::size_t> index = indexOf(label, sections);
    if (!index) return std::nullopt;
    // Only the unbroken run of pinned sections at the head counts. With five sections and the
    // first two pinned, the groups at 0 and 1 get the band {0, 2} and the others {2, 5}; the upper
    // end is one past the last position.
    int pinned = 0;
    while (pinned < static_cast<int>(sections.size()) && sections[static_cast<std::size_t>(pinned)].isUserPinned) ++pinned;
    const int count = static_cast<int>(sections.size());
    if (static_cast<int>(*index) < pinned) return GroupDropSnapper::Band{0, pinned};
    return GroupDropSnapper::Band{pinned, count};
}

std::optional<std::vector<double>> dragSlotTops(const std::vector<DragSection>& sections, const DragFrameIndex& headers) {
    std::vector<double> tops;
    tops.reserve(sections.size());
    for (const DragSection& section : sections) {
        const CardDropResolver::Rect* header = headers.find(section.label);
        // Skipping a header without a frame would shift the later tops, and a slot's index would
        // no longer match its section's, so the whole list is given up.
        if (!header) return std::nullopt;
        // A header top at 100 gives 102 for an open group and 94 for a folded one.
        tops.push_back(DragRect::top(*header) + (section.folded() ? -6.0 : 2.0));
    }
    return tops;
}

double dragContentBottom(const std::vector<DragSection>& sections, const DragFrameIndex& headers,
                         double groupContentHeight) {
    double smallest = std::numeric_limits<double>::infinity();
    for (const std::string& key : headers.keys()) {
        const bool among = std::any_of(sections.begin(), sections.end(),
                                       [&](const DragSection& section) { return section.label == key; });
        // The key comes from the index itself, so this lookup cannot miss.
        if (!among) smallest = std::min(smallest, DragRect::top(*headers.find(key)));
    }
    // Infinity still standing means that every header belongs to a passed section. Other headers
    // at 400 and 520 give 394; with none, a content height of 600 gives 590.
    if (smallest == std::numeric_limits<double>::infinity()) return groupContentHeight - 10;
    return smallest - 6;
}

std::optional<GroupDragState> begin(const DragRequest& request, const std::vector<DragSection>& sections,
                                    const DragFrameIndex& headers) {
    const std::optional<GroupDropSnapper::Band> band = dragBand(request.label, sections);
    if (!band) return std::nullopt;
    const CardDropResolver::Rect* header = headers.find(request.label);
    if (!header) return std::nullopt;
    const std::optional<std::size_t> index = indexOf(request.label, sections);
    const std::optional<std::vector<double>> tops = dragSlotTops(sections, headers);
    if (!index || !tops) return std::nullopt;
    // The header's buttons take their own presses.
    if (!(request.startX < header->x + header->width - request.handleInset)) return std::nullopt;
    std::vector<GroupDropSnapper::Slot> slots =
        GroupDropSnapper::slots(*tops, dragContentBottom(sections, headers, request.groupContentHeight), 6);
    if (slots.empty()) return std::nullopt;

    GroupDragState state;
    state.label = request.label;
    state.band = *band;
    for (const DragSection& section : sections) state.draggableLabels.push_back(section.label);
    state.pinned = sections[*index].isUserPinned;
    state.seat = *header;
    state.pointerStartY = request.startY;
    // Equal to the start until the pointer moves, so the drag begins with a lift distance of 0.
    state.pointerY = request.startY;
    state.slots = std::move(slots);
    state.draggedIndex = static_cast<int>(*index);
    return state;
}

std::optional<GroupMove> groupMove(const std::string& label, int to, GroupDropSnapper::Band band,
                                   const std::vector<DragSection>& sections) {
    // The band may reach past the sections given here, so its upper end is cut to their number; a
    // band that then ends before it starts gives none.
    const int upper = std::min(band.upper, static_cast<int>(sections.size()));
    if (upper < band.lower || band.lower < 0) return std::nullopt;
    GroupMove move;
    move.label = label;
    for (int at = band.lower; at < upper; ++at) move.bandLabels.push_back(sections[static_cast<std::size_t>(at)].label);
    const std::optional<std::size_t> index = indexOf(label, sections);
    move.pinned = index && sections[*index].isUserPinned;
    // The seat counts from the band's start: position 4 in the band {2, 5} is seat 2. The position
    // is not checked here, so the caller must keep it within the band, as stepMove does.
    move.seat = to - band.lower;
    return move;
}

std::optional<GroupMove> stepMove(const std::string& label, const std::vector<DragSection>& sections, int step) {
    const std::optional<GroupDropSnapper::Band> band = dragBand(label, sections);
    const std::optional<std::size_t> index = indexOf(label, sections);
    if (!band || !index) return std::nullopt;
    const int to = static_cast<int>(*index) + step;
    // In the band {2, 5} the group at 2 cannot step up and the one at 4 cannot step down, so a
    // step never crosses between pinned and other groups.
    if (to < band->lower || to >= band->upper) return std::nullopt;
    return groupMove(label, to, *band, sections);
}

} // namespace torvel::GroupDragGeometry
