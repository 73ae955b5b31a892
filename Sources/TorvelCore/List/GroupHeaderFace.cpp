/*
 * Picks a group's mark, its fold state and the named actions of its header and strip from the
 * section and the menu model. The mark is a chain in which the first match wins: app, family icon,
 * then hue square. The header and the strip share one helper for moves and pin, so they differ
 * there only in order, and actionKey gives the localisation key for an action.
 */
#include "TorvelCore/List/GroupHeaderFace.h"

#include "TorvelCore/List/Drag/AppGroupRule.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"

namespace torvel::SessionListView::GroupHeaderFace {

namespace {

bool isGroup(const Section& section) {
    return section.kind == SectionKind::workspace || section.kind == SectionKind::trailing;
}

bool folds(const Section& section) {
    return section.kind != SectionKind::needsYou && section.kind != SectionKind::justDone;
}

void addMovesAndPin(std::vector<Action>& actions, const Section& section, const GroupHeaderMenuModel& model,
                    bool pinFirst) {
    // One rule serves both orders. An unpinned workspace group that can move both ways gives pin,
    // up, down when the pin goes first, and up, down, pin otherwise.
    const auto pin = [&] {
        if (isGroup(section)) actions.push_back(section.isUserPinned ? Action::unpin : Action::pin);
    };
    if (pinFirst) pin();
    if (model.canMoveUp) actions.push_back(Action::groupMoveUp);
    if (model.canMoveDown) actions.push_back(Action::groupMoveDown);
    if (!pinFirst) pin();
}

} // namespace

std::optional<AppGroupHeaderModel> appGroup(const Section& section, std::string_view word) {
    return AppGroupHeaderModel::make(
        AppGroupRule::appGroupSource(section.kind == SectionKind::trailing, section.source, section.label), word);
}

Mark mark(const Section& section, std::string_view word, const std::function<bool(std::string_view)>& hasShippedIcon) {
    // Asked first, so an app group keeps its app mark even when its label also names a family.
    if (const std::optional<AppGroupHeaderModel> app = appGroup(section, word)) {
        return {Mark::Kind::app, app->mark == AppGroupHeaderModel::Mark::claude ? "claude" : "codex"};
    }
    if (const std::optional<std::string> family = PanelFamily::source(section.label)) {
        // The claude family needs no shipped icon; any other family without one falls through to
        // the hue square, or to no mark if the section is not a group.
        if (*family == "claude" || hasShippedIcon(*family)) return {Mark::Kind::family, *family};
    }
    if (isGroup(section)) return {Mark::Kind::hue, section.label};
    return {};
}

std::string_view actionKey(Action action) {
    switch (action) {
    case Action::foldExpand: return "fold_expand";
    case Action::foldCollapse: return "fold_collapse";
    case Action::archiveGroup: return "archive_group_menu";
    case Action::groupMoveUp: return "group_move_up";
    case Action::groupMoveDown: return "group_move_down";
    case Action::pin: return "menu_pin";
    case Action::unpin: return "menu_unpin";
    }
    // The switch has no default, so compilers can warn when a new action lacks a key; this line
    // only serves values outside the enum.
    return {};
}

std::vector<Action> headerActions(const Section& section, const GroupHeaderMenuModel& model) {
    std::vector<Action> actions;
    // The fold state comes from the menu model here but from the set of collapsed labels in
    // foldStateKey, so both must describe the same moment for the action and the announced state
    // to agree.
    if (folds(section)) actions.push_back(model.isCollapsed ? Action::foldExpand : Action::foldCollapse);
    if (!model.archivableIds.empty()) actions.push_back(Action::archiveGroup);
    addMovesAndPin(actions, section, model, false);
    return actions;
}

std::vector<Action> stripActions(const Section& section, const GroupHeaderMenuModel& model) {
    std::vector<Action> actions;
    if (!model.archivableIds.empty()) actions.push_back(Action::archiveGroup);
    addMovesAndPin(actions, section, model, true);
    return actions;
}

std::optional<std::string_view> foldStateKey(const Section& section, const std::set<std::string>& collapsedGroups) {
    if (!folds(section)) return std::nullopt;
    return collapsedGroups.contains(section.label) ? "fold_state_collapsed" : "fold_state_expanded";
}

} // namespace torvel::SessionListView::GroupHeaderFace
