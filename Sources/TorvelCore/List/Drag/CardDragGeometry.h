#pragma once

#include "TorvelCore/List/Drag/CardDragState.h"
#include "TorvelCore/List/Drag/DragFrameIndex.h"
#include "TorvelCore/List/Drag/DragSection.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The drop geometry of a card drag, measured from the rows' frames in "session-list-groups" when
// the drag starts. `cards` holds card frames by session id, `headers` header frames by label.
namespace torvel::CardDragGeometry {

struct Candidates {
    std::vector<CardDropResolver::Slot> slots;
    std::vector<double> ys;
};

// Every section's drawn ids, in order.
std::vector<std::string> drawnCardIds(const std::vector<DragSection>& sections);

// The slots a card may land in and the y of each line; none when a line cannot be placed (a
// needed header or card has no frame).
std::optional<Candidates> cardCandidates(const std::vector<DragSection>& sections, bool draggingPinned,
                                         const DragFrameIndex& cards, const DragFrameIndex& headers);

// The spans of the groups' pinned cards, which an unpinned card cannot enter; none while a
// pinned card is dragged.
std::vector<CardDropResolver::PinnedWall> pinnedWalls(const std::vector<DragSection>& sections, bool draggingPinned,
                                                      const DragFrameIndex& cards);

// A pointer on a candidate group's header drops into that group's first slot.
std::vector<CardDropResolver::HeaderZone> cardHeaderZones(const std::vector<DragSection>& sections,
                                                          const std::vector<CardDropResolver::Slot>& candidates,
                                                          const DragFrameIndex& headers);

// Header and measured cards of each refusing section with a measured header.
std::vector<CardDropResolver::RefusedGroup> refusedGroups(const std::vector<DragSection>& sections,
                                                          const DragFrameIndex& cards, const DragFrameIndex& headers);

// Each measured group's outline for the drop halo, with room for its hidden-cards or landing row.
std::map<std::string, CardDropResolver::Rect> cardSectionFrames(const std::vector<DragSection>& sections,
                                                                const DragFrameIndex& cards,
                                                                const DragFrameIndex& headers);

// The sections a card drag is offered and those that refuse it. An app group's cards live in its
// app, so no other card can land there: such sections are left out of the candidates and refuse
// the drop with their caption instead of showing a landing that the move would then ignore. The
// dragged card's own section always stays a candidate.
struct DropSections {
    std::vector<DragSection> among;
    std::vector<DragSection> refusing;
};
DropSections dropSections(const std::vector<DragSection>& groupSections, const std::string& draggedFrom);

// A press, relative to the card's frame, that may start a drag: not on the card's trailing
// controls, its bottom-right actions, the strip of its title doors, its open well, and on a Cowork
// card only within its top 26 points.
bool pressMayDrag(double x, double y, const CardDropResolver::Rect& frame, bool wellOpen, bool isCowork);

struct DragRequest {
    std::string sessionId;
    // The card's pin key from the store at the start; none: the card cannot be dragged.
    std::optional<std::string> pinKey;
    // The memoised pin key is among the pinned sessions.
    bool draggingPinned = false;
    double startX = 0;
    double startY = 0;
    bool wellOpen = false;
    bool isCowork = false;
    // A group drag is under way, or the list shows one session only.
    bool groupDragActive = false;
    bool completionMode = false;
};

// The state of a drag that starts with this press, or none when it may not start.
std::optional<CardDragState> begin(const DragRequest& request, const DragSection& section,
                                   const std::vector<DragSection>& among,
                                   const std::vector<DragSection>& refusing, const DragFrameIndex& cards,
                                   const DragFrameIndex& headers);

} // namespace torvel::CardDragGeometry
