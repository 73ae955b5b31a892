/*
 * Checks which entries a group header's menu holds and that each runs its own action. A model and
 * a set of callbacks go into build(), and both decide what appears in the resulting flat list. The
 * text lookup returns its keys, so the expected titles are text keys and not words.
 */
#include "Torvel/List/GroupHeaderMenuBuilder.h"

#include <gtest/gtest.h>

using namespace torvel;
using Kind = GroupHeaderMenuModel::Kind;

namespace {

// Separators are written as dashes, so their place in the menu is compared along with the titles.
std::vector<std::string> titles(const std::vector<MenuItem>& items) {
    std::vector<std::string> result;
    for (const MenuItem& item : items) result.push_back(item.kind == MenuItem::Kind::separator ? "---" : item.title);
    return result;
}

GroupHeaderMenuBuilder::Actions allActions(std::vector<std::string>* ran) {
    GroupHeaderMenuBuilder::Actions actions;
    // Taking the first id needs a list that is not empty, which holds because a model without ids
    // gets no archive entry.
    actions.archiveGroup = [ran](const std::vector<std::string>& ids) { ran->push_back("archive " + ids.front()); };
    actions.toggleCollapsed = [ran] { ran->push_back("fold"); };
    actions.togglePin = [ran] { ran->push_back("pin"); };
    actions.moveGroupUp = [ran] { ran->push_back("up"); };
    actions.moveGroupDown = [ran] { ran->push_back("down"); };
    return actions;
}

} // namespace

TEST(GroupHeaderMenuBuilder, offersWhatTheHeadersModelAllows) {
    const TextLookup english = [](std::string_view key) { return std::string(key); };
    struct Case {
        const char* name;
        GroupHeaderMenuModel model;
        std::vector<std::string> titles;
    };
    // The two flags after the kind cover folded and pinned, the last two the moves up and down.
    // The plate has an id and both moves allowed, so its kind alone must empty the menu.
    const std::vector<Case> cases{
        {"plate", {"NEEDS YOU", Kind::needsYou, false, false, {"a"}, true, true}, {}},
        {"everything",
         {"api", Kind::workspace, false, false, {"a"}, true, true},
         {"archive_group_menu", "---", "group_move_up", "group_move_down", "fold_collapse", "menu_pin"}},
        {"nothing to archive, folded, pinned",
         {"api", Kind::trailing, true, true, {}, false, false},
         {"fold_expand", "menu_unpin"}},
        {"a bare section has no pin", {"", Kind::bare, false, false, {}, false, false}, {"fold_collapse"}},
    };
    for (const Case& each : cases) {
        std::vector<std::string> ran;
        EXPECT_EQ(titles(GroupHeaderMenuBuilder::build(each.model, english, allActions(&ran))), each.titles) << each.name;
    }
}

TEST(GroupHeaderMenuBuilder, eachItemRunsItsActionAndMissingActionsLeaveTheirItemsOut) {
    const TextLookup english = [](std::string_view key) { return std::string(key); };
    const GroupHeaderMenuModel model{"api", Kind::workspace, false, false, {"a1", "a2"}, true, true};
    std::vector<std::string> ran;
    for (const MenuItem& item : GroupHeaderMenuBuilder::build(model, english, allActions(&ran))) {
        // A separator has nothing to run, and calling an empty std::function throws.
        if (item.run) item.run();
    }
    // The order is that of the menu from top to bottom. Only the first of the two ids is recorded.
    EXPECT_EQ(ran, (std::vector<std::string>{"archive a1", "up", "down", "fold", "pin"}));

    // The same model with a single callback: the separator has to go along with the archive entry
    // it followed.
    GroupHeaderMenuBuilder::Actions some;
    some.toggleCollapsed = [] {};
    EXPECT_EQ(titles(GroupHeaderMenuBuilder::build(model, english, some)), std::vector<std::string>{"fold_collapse"});
}
