#pragma once

#include <optional>
#include <string>

namespace torvel {

// Where the panel puts a card and why, as the visibility census records it.
struct VisibilityPlacement {
    std::string kind;                        // "group", "plate", "hidden" or "archived"
    std::optional<std::string> hiddenReason;  // "orphanChild", "automated", "returning", "pattern", "undrawn", "unknown"
    std::optional<std::string> groupKind;     // "workspace", "folder" or "bucket"
    std::optional<std::string> groupId;
    std::optional<std::string> pane;  // herdr pane id
    std::optional<std::string> seat;  // "herdrRef", "captured" or "codexTitle"
    bool homed = false;

    bool operator==(const VisibilityPlacement&) const = default;
};

} // namespace torvel
