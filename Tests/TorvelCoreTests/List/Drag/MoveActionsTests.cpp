/*
 * Checks the moves and menu entries that work without dragging, for cards and for group headers.
 * canMoveCard() decides whether a step of one place is allowed, cardMove() builds the move for
 * such a step, and the two action functions turn plain facts into an ordered list of actions with
 * their text keys.
 */
#include "TorvelCore/List/Drag/MoveActions.h"

#include "Support/DragFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::MoveActions;

TEST(MoveActions, cardsMoveOnlyWithinTheirPinnedOrUnpinnedBand) {
    // The final 2 makes p1 and p2 the pinned band, so p2 can't step down past a, and a can't step
    // up past p2.
    const DragSection group = DragFixture::group("G", DragSectionKind::workspace, std::nullopt, {"p1", "p2", "a", "b"}, 2);
    struct Case {
        const char* id;
        int offset;
        bool can;
    };
    const std::vector<Case> cases{{"p1", -1, false}, {"p1", +1, true}, {"p2", +1, false}, {"a", -1, false},
                                  {"a", +1, true},   {"b", +1, false}, {"zz", -1, false}};
    for (const Case& c : cases) EXPECT_EQ(canMoveCard(c.id, group, c.offset, false), c.can) << c.id << c.offset;
    EXPECT_FALSE(canMoveCard("a", group, +1, true)) << "completion mode";
    // A bare section refuses the step although b lies right below a.
    EXPECT_FALSE(canMoveCard("a", DragFixture::group("", DragSectionKind::bare, std::nullopt, {"a", "b"}), +1, false));

    // The index counts from the top of the whole group, pinned cards included: the new order {p1,
    // p2, b, a} has a at 3.
    EXPECT_EQ(cardMove("a", "ka", group, +1, false), (CardMove{"a", "ka", "G", "G", 3, group.renderedIds}));
    EXPECT_FALSE(cardMove("a", std::nullopt, group, +1, false)) << "a card without a pin key stays";
}

TEST(MoveActions, namesTheActionsThatApply) {
    EXPECT_EQ(cardActions(true, false), (std::vector<NamedAction>{{Action::moveUp, "card_move_up"}}));
    EXPECT_TRUE(cardActions(false, false).empty());
    // The facts are given by position, so a field inserted into HeaderFacts would shift the values
    // here. The comparison also fixes the order of the entries: moving, folding, pinning,
    // archiving.
    HeaderFacts folded{false, true, true, true, true, false, true};
    EXPECT_EQ(headerActions(folded), (std::vector<NamedAction>{{Action::moveDown, "group_move_down"},
                                                               {Action::expand, "fold_expand"},
                                                               {Action::pin, "menu_pin"},
                                                               {Action::archiveGroup, "archive_group_menu"}}));
    HeaderFacts plate{};
    EXPECT_TRUE(headerActions(plate).empty());
    HeaderFacts pinned{true, false, true, false, true, true, false};
    EXPECT_EQ(headerActions(pinned), (std::vector<NamedAction>{{Action::moveUp, "group_move_up"},
                                                               {Action::collapse, "fold_collapse"},
                                                               {Action::unpin, "menu_unpin"}}));
}
