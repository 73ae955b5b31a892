#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Where the panel puts a card and why, as the visibility census records it.
struct VisibilityPlacement {
    // Drawn in a group, in the pinned list, not drawn, or archived and not needing the user.
    enum class Kind { group, plate, hidden, archived };
    // A herdr workspace, a group named after the card's folder (or nothing better known), or the
    // no-workspace header's bucket.
    enum class GroupKind { workspace, folder, bucket };
    // How the herdr roster row was matched: it names the card, it is only joined to it, or the
    // card is a daemon-hosted Codex card.
    enum class Seat { herdrRef, captured, codexTitle };

    Kind kind = Kind::hidden;
    std::optional<std::string> hiddenReason;  // "orphanChild", "automated", "returning", "pattern", "undrawn", "unknown"
    std::optional<GroupKind> groupKind;
    std::optional<std::string> groupId;
    std::optional<std::string> pane;  // herdr pane id
    std::optional<Seat> seat;
    bool homed = false;

    bool operator==(const VisibilityPlacement&) const = default;
};

constexpr std::string_view rawValue(VisibilityPlacement::Kind kind) {
    switch (kind) {
    case VisibilityPlacement::Kind::group: return "group";
    case VisibilityPlacement::Kind::plate: return "plate";
    case VisibilityPlacement::Kind::hidden: return "hidden";
    case VisibilityPlacement::Kind::archived: return "archived";
    }
    return "hidden";
}

constexpr std::string_view rawValue(VisibilityPlacement::GroupKind kind) {
    switch (kind) {
    case VisibilityPlacement::GroupKind::workspace: return "workspace";
    case VisibilityPlacement::GroupKind::folder: return "folder";
    case VisibilityPlacement::GroupKind::bucket: return "bucket";
    }
    return "folder";
}

constexpr std::string_view rawValue(VisibilityPlacement::Seat seat) {
    switch (seat) {
    case VisibilityPlacement::Seat::herdrRef: return "herdrRef";
    case VisibilityPlacement::Seat::captured: return "captured";
    case VisibilityPlacement::Seat::codexTitle: return "codexTitle";
    }
    return "captured";
}

} // namespace torvel
