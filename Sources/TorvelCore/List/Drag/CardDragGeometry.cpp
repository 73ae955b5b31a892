/*
 * Turns the measured frames of cards and headers into the lists that decide where a dragged card
 * may land. Sections are first split into those offered and those refusing; begin then checks the
 * press, places a line for each candidate slot and packs everything into a CardDragState. Slots,
 * their y values and the indexes in header zones all refer to the same candidate order, which must
 * not change between these steps. A frame missing for a candidate line stops the drag, while
 * walls, zones and outlines just leave out what was not measured.
 */
#include "TorvelCore/List/Drag/CardDragGeometry.h"

#include "TorvelCore/List/Drag/AppGroupRule.h"

#include <algorithm>

namespace torvel::CardDragGeometry {

namespace {

// Lines sit this far outside the card they border, in the gap between two cards.
constexpr double lineGap = 3;
// Room of a group's hidden-cards or arrange landing row below its last card.
constexpr double trailingRowHeight = 28;

// The first match wins, so labels must be unique for slots to find their own section. The pointer
// is into the given vector.
const DragSection* sectionLabelled(const std::vector<DragSection>& sections, const std::string& label) {
    for (const DragSection& section : sections) {
        if (section.label == label) return &section;
    }
    return nullptr;
}

// The header's frame is required; cards without a frame are skipped, so the outline covers only
// what was measured.
std::optional<CardDropResolver::Rect> outline(const DragSection& section, const DragFrameIndex& cards,
                                              const DragFrameIndex& headers) {
    const CardDropResolver::Rect* header = headers.find(section.label);
    if (!header) return std::nullopt;
    CardDropResolver::Rect frame = *header;
    for (const std::string& id : section.renderedIds) {
        if (const CardDropResolver::Rect* card = cards.find(id)) frame = DragRect::united(frame, *card);
    }
    return frame;
}

} // namespace

std::vector<std::string> drawnCardIds(const std::vector<DragSection>& sections) {
    std::vector<std::string> ids;
    for (const DragSection& section : sections) ids.insert(ids.end(), section.renderedIds.begin(), section.renderedIds.end());
    return ids;
}

std::optional<Candidates> cardCandidates(const std::vector<DragSection>& sections, bool draggingPinned,
                                         const DragFrameIndex& cards, const DragFrameIndex& headers) {
    std::vector<CardDropResolver::DrawnGroup> groups;
    groups.reserve(sections.size());
    for (const DragSection& section : sections) {
        groups.push_back({section.label, section.renderedIds, section.pinnedCount, section.folded()});
    }
    Candidates result;
    result.slots = CardDropResolver::candidates(groups, draggingPinned);
    result.ys.reserve(result.slots.size());
    for (const CardDropResolver::Slot& slot : result.slots) {
        const DragSection* section = sectionLabelled(sections, slot.group);
        // One line that cannot be placed drops the whole result, here and below, because a skipped
        // slot would shift ys against slots and pair lines with the wrong seats.
        if (!section) return std::nullopt;
        switch (slot.kind) {
        case CardDropResolver::Slot::Kind::strip: {
            const CardDropResolver::Rect* header = headers.find(section->label);
            if (!header) return std::nullopt;
            result.ys.push_back(DragRect::middleY(*header));
            break;
        }
        case CardDropResolver::Slot::Kind::beforeCard: {
            // The seat is a zero-based position in renderedIds and is checked before it is used as
            // an index.
            if (slot.seat < 0 || slot.seat >= static_cast<int>(section->renderedIds.size())) return std::nullopt;
            const CardDropResolver::Rect* card = cards.find(section->renderedIds[static_cast<std::size_t>(slot.seat)]);
            if (!card) return std::nullopt;
            result.ys.push_back(DragRect::top(*card) - lineGap);
            break;
        }
        case CardDropResolver::Slot::Kind::pastLast: {
            std::size_t count = section->renderedIds.size();
            // A pinned card may go no further than the end of the pinned cards, which come first
            // in renderedIds. With 5 cards and a pinnedCount of 2, the line goes below the second
            // card, not the fifth. A negative count is raised to 0 before the cast, which would
            // otherwise turn it into a huge number.
            if (draggingPinned) count = std::min(count, static_cast<std::size_t>(std::max(section->pinnedCount, 0)));
            const CardDropResolver::Rect* last = count > 0 ? cards.find(section->renderedIds[count - 1]) : nullptr;
            if (last) {
                result.ys.push_back(DragRect::bottom(*last) + lineGap);
                break;
            }
            // Reached when the group has no card to measure from, such as a pinned drag into a
            // group without pinned cards, or when that last card has no frame. The line then goes
            // just below the header.
            const CardDropResolver::Rect* header = headers.find(section->label);
            if (!header) return std::nullopt;
            result.ys.push_back(DragRect::bottom(*header) + lineGap);
            break;
        }
        }
    }
    return result;
}

std::vector<CardDropResolver::PinnedWall> pinnedWalls(const std::vector<DragSection>& sections, bool draggingPinned,
                                                      const DragFrameIndex& cards) {
    std::vector<CardDropResolver::PinnedWall> walls;
    if (draggingPinned) return walls;
    for (const DragSection& section : sections) {
        if (section.folded() || section.pinnedCount <= 0 || section.renderedIds.empty()) continue;
        // The pinned count can exceed the cards drawn, so it is capped. The checks above make it
        // at least 1, which keeps count - 1 from wrapping around.
        const std::size_t count = std::min(section.renderedIds.size(), static_cast<std::size_t>(section.pinnedCount));
        const CardDropResolver::Rect* first = cards.find(section.renderedIds.front());
        const CardDropResolver::Rect* last = cards.find(section.renderedIds[count - 1]);
        if (!first || !last) continue;
        // The wall reaches as far out as the drop lines do: pinned cards spanning y 100 to 220
        // give a wall from 97 to 223.
        walls.push_back({section.label, DragRect::top(*first) - lineGap, DragRect::bottom(*last) + lineGap});
    }
    return walls;
}

std::vector<CardDropResolver::HeaderZone> cardHeaderZones(const std::vector<DragSection>& sections,
                                                          const std::vector<CardDropResolver::Slot>& candidates,
                                                          const DragFrameIndex& headers) {
    std::vector<CardDropResolver::HeaderZone> zones;
    for (const DragSection& section : sections) {
        const CardDropResolver::Rect* header = headers.find(section.label);
        if (!header) continue;
        const std::optional<int> first = CardDropResolver::firstSlotIndex(section.label, candidates);
        // A section without a slot among the candidates gets no zone, since there would be no
        // index to drop into.
        if (!first) continue;
        zones.push_back({section.label, DragRect::top(*header), DragRect::bottom(*header), *first});
    }
    return zones;
}

std::vector<CardDropResolver::RefusedGroup> refusedGroups(const std::vector<DragSection>& sections,
                                                          const DragFrameIndex& cards, const DragFrameIndex& headers) {
    std::vector<CardDropResolver::RefusedGroup> refused;
    for (const DragSection& section : sections) {
        if (const std::optional<CardDropResolver::Rect> frame = outline(section, cards, headers)) {
            refused.push_back({section.label, *frame});
        }
    }
    return refused;
}

std::map<std::string, CardDropResolver::Rect> cardSectionFrames(const std::vector<DragSection>& sections,
                                                                const DragFrameIndex& cards,
                                                                const DragFrameIndex& headers) {
    std::map<std::string, CardDropResolver::Rect> frames;
    for (const DragSection& section : sections) {
        std::optional<CardDropResolver::Rect> frame = outline(section, cards, headers);
        if (!frame) continue;
        // Only the height grows, so the room is added at the bottom: an outline 200 high becomes
        // 228. A folded group gets no extra room.
        if (!section.folded() && (section.hiddenCount > 0 || section.isArrangeHeld)) frame->height += trailingRowHeight;
        frames.insert_or_assign(section.label, *frame);
    }
    return frames;
}

DropSections dropSections(const std::vector<DragSection>& groupSections, const std::string& draggedFrom) {
    DropSections split;
    for (const DragSection& section : groupSections) {
        const bool appGroup =
            AppGroupRule::appGroupSource(section.kind == DragSectionKind::trailing, section.source, section.label)
                .has_value();
        (appGroup && section.label != draggedFrom ? split.refusing : split.among).push_back(section);
    }
    return split;
}

// Rules out one area after another and accepts what is left. For a frame 300 wide and 203 high
// with the well open, the usable height is 60. A press is then refused from y 60 down, from x 253
// rightwards, and in the corner from x 181 and y 34. The doors take x 95 to 115 down to y 26, or x
// 127 to 147 on a Cowork card.
bool pressMayDrag(double x, double y, const CardDropResolver::Rect& frame, bool wellOpen, bool isCowork) {
    // The trailing controls, the bottom-right actions and the title's doors take their own
    // clicks; the open well scrolls; a Cowork card's body is the app's own content.
    constexpr double wellHeight = 143;
    constexpr double trailingControls = 47;
    constexpr double actionsWidth = 119;
    constexpr double titleBand = 26;
    constexpr double doorWidth = 20;
    const double width = frame.width;
    const double height = frame.height - (wellOpen ? wellHeight : 0);
    const double doors = isCowork ? 127 : 95;
    // Written as a negated comparison, so a NaN coordinate is refused as well; the next test does
    // the same for x.
    if (!(y < height)) return false;
    if (!(x < width - trailingControls)) return false;
    // The height already leaves out the open well, so this band is the lowest 26 points above the
    // well, not of the whole frame.
    if (y >= height - titleBand && x >= width - actionsWidth) return false;
    if (doors <= x && x <= doors + doorWidth && y <= titleBand) return false;
    if (isCowork && y > titleBand) return false;
    return true;
}

// All checks that can refuse come before the state is filled. The section must be the one that
// draws the card and must also be in among, otherwise no candidate matches the card's own place
// and the drag does not start.
std::optional<CardDragState> begin(const DragRequest& request, const DragSection& section,
                                   const std::vector<DragSection>& among, const std::vector<DragSection>& refusing,
                                   const DragFrameIndex& cards, const DragFrameIndex& headers) {
    if (request.groupDragActive || request.completionMode) return std::nullopt;
    const CardDropResolver::Rect* frame = cards.find(request.sessionId);
    if (!frame || !request.pinKey) return std::nullopt;
    if (!pressMayDrag(request.startX - frame->x, request.startY - frame->y, *frame, request.wellOpen, request.isCowork)) {
        return std::nullopt;
    }
    const auto drawn = std::find(section.renderedIds.begin(), section.renderedIds.end(), request.sessionId);
    if (drawn == section.renderedIds.end()) return std::nullopt;
    // Counted like the seats of the candidate slots, so the two can be compared below.
    const int seat = static_cast<int>(drawn - section.renderedIds.begin());
    std::optional<Candidates> candidates = cardCandidates(among, request.draggingPinned, cards, headers);
    if (!candidates) return std::nullopt;
    std::optional<int> draggedIndex;
    for (std::size_t at = 0; at < candidates->slots.size(); ++at) {
        // Finds the slot the card already occupies. The kind is not compared, so the first slot
        // with this group and seat is taken.
        if (candidates->slots[at].group == section.label && candidates->slots[at].seat == seat) {
            draggedIndex = static_cast<int>(at);
            break;
        }
    }
    if (!draggedIndex) return std::nullopt;

    CardDragState state;
    state.sessionId = request.sessionId;
    state.key = *request.pinKey;
    state.group = section.label;
    state.seat = seat;
    state.pinned = request.draggingPinned;
    state.seatFrame = *frame;
    // Both pointer values start at the press, so the drag begins with no distance travelled.
    state.pointerStartY = request.startY;
    state.pointerY = request.startY;
    state.pointerX = request.startX;
    for (std::size_t at = 0; at < candidates->ys.size(); ++at) {
        // The index is the slot's position in candidates, which is how a verdict's index leads
        // back to its candidate.
        state.slots.push_back({static_cast<int>(at), candidates->ys[at]});
    }
    // Must run before the next line, which moves the slots out of candidates.
    state.headerZones = cardHeaderZones(among, candidates->slots, headers);
    state.candidates = std::move(candidates->slots);
    state.draggedIndex = *draggedIndex;
    state.refused = refusedGroups(refusing, cards, headers);
    state.walls = pinnedWalls(among, request.draggingPinned, cards);
    // Built from the offered sections only, so a refusing section has no outline here for the halo
    // to find.
    state.sectionFrames = cardSectionFrames(among, cards, headers);
    return state;
}

} // namespace torvel::CardDragGeometry
