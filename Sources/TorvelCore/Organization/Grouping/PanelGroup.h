#pragma once

#include <string>
#include <vector>

namespace torvel {

enum class PanelGroupKind { workspace, trailing };

// One group of the open panel: its label and its card ids in display order.
struct PanelGroup {
    std::string header;
    std::vector<std::string> ids;

    // Trailing when the header begins with "No workspace · ".
    PanelGroupKind kind() const;
    // The header of a workspace group; empty for a trailing group.
    std::string workspaceLabel() const;

    bool operator==(const PanelGroup&) const = default;
};

} // namespace torvel
