#pragma once

#include "TorvelCore/Organization/Drops/CardDropResolver.h"
#include "TorvelCore/Organization/Drops/GroupDropSnapper.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// A card drag under way. All but the pointer is measured once when the drag starts, so a pointer
// move only touches two numbers and the rules below run on the stored lists.
struct CardDragState {
    struct Halo {
        std::string group;
        CardDropResolver::Rect frame;
        bool operator==(const Halo&) const = default;
    };

    std::string sessionId;
    std::string key;
    std::string group;
    int seat = 0;
    bool pinned = false;
    CardDropResolver::Rect seatFrame;
    double pointerStartY = 0;
    double pointerY = 0;
    std::vector<GroupDropSnapper::Slot> slots;
    std::vector<CardDropResolver::Slot> candidates;
    int draggedIndex = 0;
    double pointerX = 0;
    std::vector<CardDropResolver::RefusedGroup> refused;
    std::vector<CardDropResolver::PinnedWall> walls;
    std::vector<CardDropResolver::HeaderZone> headerZones;
    std::map<std::string, CardDropResolver::Rect> sectionFrames;

    CardDropResolver::Verdict verdict() const;
    // Where a release now would put the card; none when refused or on its own place.
    std::optional<CardDropResolver::Target> target() const;
    // The receiving group's outline, for a drop into another group.
    std::optional<Halo> halo() const;
    // The line the drop snaps to: the verdict's slot, else the nearest over all slots.
    std::optional<GroupDropSnapper::Slot> snapped() const;
    // The verdict's candidate, when it names one.
    const CardDropResolver::Slot* chosenCandidate() const;
};

} // namespace torvel
