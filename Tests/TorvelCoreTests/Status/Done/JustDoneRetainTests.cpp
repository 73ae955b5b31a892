/*
 * Exercises how cards that must stay put are kept while the panel around them changes. A map from
 * card id to remembered place goes into JustDone::retain with a panel, and out come a rearranged
 * panel and the ids set aside as a block. The same idea is then checked for tabs, where retaining
 * and holding read one map differently, and for the small block, lift and glide helpers. Each case
 * starts from values built in place, so no state passes between tests.
 */
#include "TorvelCore/Status/Done/JustDone.h"
#include "TorvelCore/Status/Done/NeedsYouArrival.h"

#include <gtest/gtest.h>

#include <climits>

using namespace torvel;

namespace {

using Ids = JustDone::Ids;
using List = std::vector<std::string>;
using Group = RetainedPlace::Group;
using Plate = RetainedPlace::Plate;
using Block = RetainedPlace::Block;

// Leaves the second field of the place empty, so the table rows differ by mount alone.
RetainedPlace at(RetainedPlace::Mount mount) {
    return RetainedPlace{std::move(mount), {}};
}

} // namespace

TEST(JustDoneRetain, putsEngagedCardsBackWhereTheyWereMounted) {
    // Plate ids come first, then the groups in display order. The card x sits on the plate and in
    // B at once, so a row can show it leaving both. C holds a single card, so moving solo away has
    // to make the whole group vanish.
    const PanelGroups panel{{"p1", "x"}, {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"B", {"x", "b1"}},
                                          PanelGroup{"C", {"solo"}}}};
    const struct {
        const char* name;
        std::map<std::string, RetainedPlace> places;
        PanelGroups panel;
        Ids block;
    } cases[] = {
        {"nothing engaged", {}, panel, {}},
        {"back into its group at its row",
         {{"x", at(Group{"A", 1, 0})}},
         {{"p1"}, {PanelGroup{"A", {"a1", "x", "a2"}}, PanelGroup{"B", {"b1"}}, PanelGroup{"C", {"solo"}}}},
         {}},
        {"negative row goes first, a row past the end last",
         {{"a1", at(Group{"A", 9, 0})}, {"a2", at(Group{"A", -3, 0})}},
         {{"p1", "x"}, {PanelGroup{"A", {"a2", "a1"}}, PanelGroup{"B", {"x", "b1"}}, PanelGroup{"C", {"solo"}}}},
         {}},
        {"a vanished group comes back as a one-card group at its seat",
         {{"solo", at(Group{"Z", 0, 1})}},
         {{"p1", "x"}, {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"Z", {"solo"}}, PanelGroup{"B", {"x", "b1"}}}},
         {}},
        {"a vanished group past the end is last",
         {{"b1", at(Group{"Z", 0, INT_MAX})}},
         {{"p1", "x"}, {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"B", {"x"}}, PanelGroup{"C", {"solo"}},
                        PanelGroup{"Z", {"b1"}}}},
         {}},
        {"onto the plate at row 0, leaving and dropping its group",
         {{"solo", at(Plate{0})}},
         {{"solo", "p1", "x"}, {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"B", {"x", "b1"}}}},
         {}},
        {"already on the plate stays where it is", {{"x", at(Plate{0})}},
         {{"p1", "x"}, {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"B", {"b1"}}, PanelGroup{"C", {"solo"}}}},
         {}},
        {"block while a group lists it stays in the group", {{"b1", at(Block{})}}, panel, {}},
        {"block leaves the plate", {{"p1", at(Block{})}},
         {{"x"}, {PanelGroup{"A", {"a1", "a2"}}, PanelGroup{"B", {"x", "b1"}}, PanelGroup{"C", {"solo"}}}},
         {"p1"}},
        {"two cards into one group in id order",
         {{"n2", at(Group{"A", 0, 0})}, {"n1", at(Group{"A", 0, 0})}},
         {{"p1", "x"}, {PanelGroup{"A", {"n2", "n1", "a1", "a2"}}, PanelGroup{"B", {"x", "b1"}},
                        PanelGroup{"C", {"solo"}}}},
         {}},
    };
    for (const auto& c : cases) {
        // The map hands over its places sorted by id, whatever order a row writes them in. With n1
        // and n2 both aimed at row 0 of A, n1 goes in first and n2 then pushes it down, giving n2,
        // n1, a1, a2.
        const JustDone::Retained retained = JustDone::retain(panel, c.places);
        EXPECT_EQ(retained.panel, c.panel) << c.name;
        EXPECT_EQ(retained.block, c.block) << c.name;
    }
}

TEST(JustDoneRetain, retainingGivesEveryListedIdExactlyItsTabsUnlikeHolding) {
    TabMembership membership;
    membership.done = {"a", "b"};
    membership.working = {"c"};
    // An empty tab set separates the two methods: retaining removes a from done, holding leaves it
    // there. The id loose is in no tab beforehand, so retaining adds it to pending while holding
    // ignores it. The id c is missing from the map and stays in working.
    const std::map<std::string, std::set<PanelTab>> tabs{
        {"a", {}}, {"b", {PanelTab::working, PanelTab::priority}}, {"loose", {PanelTab::pending}}};

    const TabMembership retained = membership.retaining(tabs);
    EXPECT_EQ(retained.working, (Ids{"b", "c"}));
    EXPECT_EQ(retained.pending, (Ids{"loose"}));
    EXPECT_EQ(retained.done, Ids{});
    EXPECT_EQ(retained.priority, (Ids{"b"}));

    const TabMembership held = membership.holding(tabs);
    EXPECT_EQ(held.done, (Ids{"a"}));
    EXPECT_EQ(held.pending, Ids{});
}

TEST(JustDoneRetain, blockAnswersTabLiftableAndGlideKeys) {
    EXPECT_FALSE(JustDone::blockAnswersTab({}, std::nullopt));
    EXPECT_FALSE(JustDone::blockAnswersTab({}, Ids{"a"}));
    // Without a tab filter a non-empty block is enough; with one, the block must share at least
    // one id with it.
    EXPECT_TRUE(JustDone::blockAnswersTab({"a"}, std::nullopt));
    EXPECT_FALSE(JustDone::blockAnswersTab({"a"}, Ids{"b"}));
    EXPECT_TRUE(JustDone::blockAnswersTab({"a", "b"}, Ids{"b"}));

    TabMembership membership;
    membership.working = {"s1"};
    // With done selected, s1 counts as liftable though it is listed under working, and s2 though
    // no tab lists it.
    EXPECT_EQ(JustDone::liftable({"s1", "s2"}, TabSelection({PanelTab::done}), membership), (Ids{"s1", "s2"}));

    EXPECT_EQ(JustDone::glideKey("s1", true, "done"), "s1");
    // The escape ends before s because s is not a hex digit. An id starting with a digit or a to f
    // would be swallowed by it and need a split literal.
    EXPECT_EQ(JustDone::glideKey("s1", false, "done"), std::string("done\x01s1"));
    EXPECT_EQ(JustDone::moveDuration, 0.28);
    EXPECT_EQ(NeedsYouArrival::moveDuration, 0.22);
}
