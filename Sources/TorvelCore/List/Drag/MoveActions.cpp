/*
 * Decides whether a card may step within its group, describes that step, and lists the named
 * actions for a card row and a group header. The action lists have a fixed order, and the flags
 * passed in only decide which entries appear.
 */
#include "TorvelCore/List/Drag/MoveActions.h"

#include <algorithm>

namespace torvel::MoveActions {

bool canMoveCard(const std::string& sessionId, const DragSection& section, int offset, bool completionMode) {
    if (completionMode || section.label.empty()) return false;
    const auto& ids = section.renderedIds;
    const auto found = std::find(ids.begin(), ids.end(), sessionId);
    if (found == ids.end()) return false;
    const int index = static_cast<int>(found - ids.begin());
    const int count = static_cast<int>(ids.size());
    // Kept within the drawn ids, so that a pinned count larger than the list cannot stretch the
    // band past its end.
    const int pinned = std::clamp(section.pinnedCount, 0, count);
    const bool isPinned = index < pinned;
    const int lower = isPinned ? 0 : pinned;
    const int upper = isPinned ? pinned : count;
    const int to = index + offset;
    // With five cards, the first two pinned, the card at 1 cannot move to 2 nor the card at 2 to
    // 1, but 2 to 3 is allowed.
    return to >= lower && to < upper;
}

std::optional<CardMove> cardMove(const std::string& sessionId, const std::optional<std::string>& pinKey,
                                 const DragSection& section, int step, bool completionMode) {
    if (!canMoveCard(sessionId, section, step, completionMode) || !pinKey) return std::nullopt;
    const auto& ids = section.renderedIds;
    // canMoveCard has already found the id, so the search cannot miss here.
    const int index = static_cast<int>(std::find(ids.begin(), ids.end(), sessionId) - ids.begin());
    // The ids are handed over in their old order with the card still among them: in a, b, c,
    // moving b by 1 gives seat 2.
    return CardMove{sessionId, *pinKey, section.label, section.label, index + step, ids};
}

std::vector<NamedAction> cardActions(bool canMoveUp, bool canMoveDown) {
    std::vector<NamedAction> actions;
    if (canMoveUp) actions.push_back({Action::moveUp, "card_move_up"});
    if (canMoveDown) actions.push_back({Action::moveDown, "card_move_down"});
    return actions;
}

std::vector<NamedAction> headerActions(const HeaderFacts& facts) {
    std::vector<NamedAction> actions;
    if (facts.canMoveUp) actions.push_back({Action::moveUp, "group_move_up"});
    if (facts.canMoveDown) actions.push_back({Action::moveDown, "group_move_down"});
    if (facts.collapsible) {
        actions.push_back(facts.isCollapsed ? NamedAction{Action::expand, "fold_expand"}
                                            : NamedAction{Action::collapse, "fold_collapse"});
    }
    if (facts.pinnable) {
        actions.push_back(facts.isPinned ? NamedAction{Action::unpin, "menu_unpin"} : NamedAction{Action::pin, "menu_pin"});
    }
    if (facts.hasArchivable) actions.push_back({Action::archiveGroup, "archive_group_menu"});
    return actions;
}

} // namespace torvel::MoveActions
