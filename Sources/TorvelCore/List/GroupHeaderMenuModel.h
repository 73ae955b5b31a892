#pragma once

#include <string>
#include <vector>

namespace torvel {

// What one group header's context menu offers; equal models give the same menu.
struct GroupHeaderMenuModel {
    enum class Kind { workspace, trailing, needsYou, bare };

    std::string label;
    Kind kind = Kind::bare;
    bool isPinned = false;
    bool isCollapsed = false;
    // What "Archive group" would archive.
    std::vector<std::string> archivableIds;
    bool canMoveUp = false;
    bool canMoveDown = false;

    bool operator==(const GroupHeaderMenuModel&) const = default;
};

} // namespace torvel
