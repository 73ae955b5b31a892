#pragma once

#include "TorvelCore/Organization/Drops/CardDropResolver.h"
#include "TorvelCore/Organization/Drops/GroupDropSnapper.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// A group header drag under way; all but the pointer fixed when it starts.
struct GroupDragState {
    // Where a release puts the group: the labels of its band and its seat among them once it is
    // taken out.
    struct Drop {
        std::vector<std::string> bandLabels;
        int seat = 0;
        bool operator==(const Drop&) const = default;
    };

    std::string label;
    GroupDropSnapper::Band band;
    std::vector<std::string> draggableLabels;
    bool pinned = false;
    CardDropResolver::Rect seat;
    double pointerStartY = 0;
    double pointerY = 0;
    std::vector<GroupDropSnapper::Slot> slots;
    int draggedIndex = 0;

    GroupDropSnapper::Slot snapped() const;
    // None on the group's own place.
    std::optional<Drop> drop() const;
};

} // namespace torvel
