#pragma once

#include "TorvelCore/List/Drag/DragSection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The moves that need no pointer: a card one place up or down within its group, and the named
// accessibility actions of a card row and of a group header or folded strip.
namespace torvel::MoveActions {

// Whether the card can move by `offset` and stay within its band: a pinned card only among the
// group's pinned cards, an unpinned one only among the rest. Never in completion mode or in a
// section without a label.
bool canMoveCard(const std::string& sessionId, const DragSection& section, int offset, bool completionMode);

// A card move ready for the store: from and to which group, the seat there (none: the group's
// own default place) and the ids drawn in the destination.
struct CardMove {
    std::string sessionId;
    std::string key;
    std::string from;
    std::string to;
    std::optional<int> seat;
    std::vector<std::string> amongDrawn;
    bool operator==(const CardMove&) const = default;
};
// None when the move is not allowed or the card has no pin key.
std::optional<CardMove> cardMove(const std::string& sessionId, const std::optional<std::string>& pinKey,
                                 const DragSection& section, int step, bool completionMode);

enum class Action { moveUp, moveDown, expand, collapse, pin, unpin, archiveGroup };

// An accessibility action: its localisation key names it for assistive technologies.
struct NamedAction {
    Action action = Action::moveUp;
    std::string_view nameKey;
    bool operator==(const NamedAction&) const = default;
};

std::vector<NamedAction> cardActions(bool canMoveUp, bool canMoveDown);

struct HeaderFacts {
    bool canMoveUp = false;
    bool canMoveDown = false;
    // A needs-you or just-done section neither folds nor pins.
    bool collapsible = false;
    bool isCollapsed = false;
    // Workspace and trailing groups pin.
    bool pinnable = false;
    bool isPinned = false;
    bool hasArchivable = false;
};
std::vector<NamedAction> headerActions(const HeaderFacts& facts);

} // namespace torvel::MoveActions
