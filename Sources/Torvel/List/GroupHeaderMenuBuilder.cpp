/*
 * Turns a header's menu model into an ordered list of items, adding one where the model allows it
 * and its action is set.
 */
#include "Torvel/List/GroupHeaderMenuBuilder.h"

namespace torvel::GroupHeaderMenuBuilder {

std::vector<MenuItem> build(const GroupHeaderMenuModel& model, const TextLookup& string, const Actions& actions) {
    using Kind = GroupHeaderMenuModel::Kind;
    std::vector<MenuItem> items;
    if (model.kind == Kind::needsYou) return items;
    if (!model.archivableIds.empty() && actions.archiveGroup) {
        // The ids are copied into the item, so a click archives the cards that were archivable
        // when the menu was built, even if the model is gone by then.
        items.push_back(MenuItem::command(string("archive_group_menu"),
                                          [run = actions.archiveGroup, ids = model.archivableIds] { run(ids); }));
        items.push_back(MenuItem::separator());
    }
    if (model.canMoveUp && actions.moveGroupUp) {
        items.push_back(MenuItem::command(string("group_move_up"), actions.moveGroupUp));
    }
    if (model.canMoveDown && actions.moveGroupDown) {
        items.push_back(MenuItem::command(string("group_move_down"), actions.moveGroupDown));
    }
    if (actions.toggleCollapsed) {
        // The label names what the click will do: a collapsed group reads "fold_expand", a pinned
        // one below reads "menu_unpin".
        items.push_back(
            MenuItem::command(string(model.isCollapsed ? "fold_expand" : "fold_collapse"), actions.toggleCollapsed));
    }
    if ((model.kind == Kind::workspace || model.kind == Kind::trailing) && actions.togglePin) {
        items.push_back(MenuItem::command(string(model.isPinned ? "menu_unpin" : "menu_pin"), actions.togglePin));
    }
    return items;
}

} // namespace torvel::GroupHeaderMenuBuilder
