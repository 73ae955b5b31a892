#pragma once

#include "TorvelCore/Organization/Drops/CardDropResolver.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

enum class DragSectionKind { needsYou, workspace, trailing, bare, justDone };

// What the drag rules read of one section of the session list, as the list drew it this render.
struct DragSection {
    std::string label;
    DragSectionKind kind = DragSectionKind::workspace;
    std::optional<std::string> source;
    // The drawn ids, pinned cards first; empty for a folded group.
    std::vector<std::string> renderedIds;
    // How many of the leading drawn ids are pinned cards.
    int pinnedCount = 0;
    // The label is among the folded groups (only a collapsible section folds).
    bool collapsed = false;
    bool isUserPinned = false;
    // Cards the tab's filter hides in this group, over all buckets.
    int hiddenCount = 0;
    // The group's arrange landing row is drawn.
    bool isArrangeHeld = false;

    bool collapsible() const { return kind != DragSectionKind::needsYou && kind != DragSectionKind::justDone; }
    bool folded() const { return collapsible() && collapsed; }
    bool operator==(const DragSection&) const = default;
};

// One measured frame in "session-list-groups": a card's under its session id, a header's under
// its group label.
struct DragFrame {
    std::string key;
    CardDropResolver::Rect frame;
};
using DragFrames = std::vector<DragFrame>;

} // namespace torvel
