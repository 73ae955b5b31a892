/*
 * Checks how the panel's groups, the sessions and the current filters become the sections of the
 * list. A test adjusts one shared fixture, runs the grouping and compares labels, card ids and
 * counts. The fixture shows the competing claims on a card: the plate, the just-done lane, its own
 * group, a tab or limit filter, and a place retained while the user is busy with it. A separate
 * rule test covers when a stalled card counts as stalled.
 */
#include "TorvelCoreTests/List/ListFixtures.h"
#include "TorvelCore/List/GroupedSessions.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::SessionListView;
using torvel::testing::listCard;
using torvel::testing::stalledCard;

namespace {

using Ids = std::vector<std::string>;

// Two workspace groups, a trailing one and a plate card: the fixture every case starts from.
struct Fixture {
    // The ids here must match those used in the panel and membership below. The source matters for
    // t1, because it becomes the source of its trailing section.
    Sessions sessions{
        {"ask", listCard(AgentActivity::needsInput)},
        {"a1", listCard(AgentActivity::working)},
        {"a2", listCard(AgentActivity::idle)},
        {"b1", listCard(AgentActivity::idle)},
        {"t1", listCard(AgentActivity::idle, "claudechat")},
    };
    GroupingInput input;

    Fixture() {
        // b1 is parked and idle at once, which lets a test see that one card can enter two counts.
        sessions.at("b1").parked = true;
        input.panel.pinned = {"ask"};
        input.panel.groups = {{"api", {"a1", "a2"}}, {"web", {"b1"}}, {"No workspace \u00B7 Claude Chat", {"t1"}}};
        input.needsYouLabel = "NEEDS YOU";
        input.membership.working = {"a1"};
        input.membership.done = {"a2", "b1"};
        input.pinnedWorkspaces = {"web"};
    }

    // Can be called again after a change to the input, since it leaves the fixture as it is.
    Grouping run() const { return groupedSessions(input, sessions); }
};

std::vector<std::string> labels(const Grouping& grouping) {
    std::vector<std::string> result;
    for (const Section& section : grouping.sections) result.push_back(section.label);
    return result;
}

} // namespace

TEST(GroupedSessions, ordersThePlateTheLaneAndTheGroupsAndFillsEachGroupsCounts) {
    Fixture fixture;
    // A seat in the lane takes a2 out of api, which keeps a1 alone.
    fixture.input.justDoneSeats = {"a2"};
    const Grouping grouping = fixture.run();
    ASSERT_EQ(labels(grouping),
              (Ids{"NEEDS YOU", std::string(justDoneLabel), "api", "web", "No workspace \u00B7 Claude Chat"}));

    const Section& plate = grouping.sections[0];
    EXPECT_EQ(plate.kind, SectionKind::needsYou);
    EXPECT_TRUE(plate.isPinned);
    EXPECT_EQ(plate.ids, Ids{"ask"});

    const Section& lane = grouping.sections[1];
    EXPECT_EQ(lane.kind, SectionKind::justDone);
    EXPECT_EQ(lane.ids, Ids{"a2"});

    const Section& api = grouping.sections[2];
    EXPECT_EQ(api.ids, Ids{"a1"}) << "a lane card leaves its group";
    EXPECT_EQ(api.visibleIds, api.ids);
    EXPECT_EQ(api.wholeWorking, 1);
    EXPECT_EQ(api.kind, SectionKind::workspace);
    EXPECT_FALSE(api.source.has_value());

    const Section& web = grouping.sections[3];
    // The user's pin sets the flag but does not reorder: web stays behind api, as in the panel's
    // groups.
    EXPECT_TRUE(web.isUserPinned);
    // Parked and idle both count b1, so these numbers must not be added up to get the group's
    // size.
    EXPECT_EQ(web.wholeParked, 1);
    EXPECT_EQ(web.wholeIdle, 1);

    const Section& trailing = grouping.sections[4];
    EXPECT_EQ(trailing.kind, SectionKind::trailing);
    EXPECT_EQ(trailing.source, "claudechat");
    EXPECT_EQ(grouping.residue, TabResidue{});
}

TEST(GroupedSessions, completionModeShowsItsCardAloneOrFallsBackToTheWholeListWithoutLensOrLane) {
    Fixture fixture;
    // A session that exists is shown alone in one bare section with an empty label, without the
    // plate or any group.
    fixture.input.onlySessionId = "a2";
    const Grouping only = fixture.run();
    ASSERT_EQ(only.sections.size(), 1u);
    EXPECT_EQ(only.sections[0].kind, SectionKind::bare);
    EXPECT_EQ(only.sections[0].label, "");
    EXPECT_EQ(only.sections[0].ids, Ids{"a2"});

    // An id with no session must not leave the list empty. The lane, the tab lens and the limit
    // filter are all switched on here to show that the fallback ignores them: a2 stays in api, and
    // web and the trailing group are still drawn.
    fixture.input.onlySessionId = "gone";
    fixture.input.justDoneSeats = {"a2"};
    fixture.input.selection = TabSelection({PanelTab::working});
    fixture.input.limitFilterActive = true;
    fixture.sessions.at("b1") = stalledCard();
    const Grouping reduced = fixture.run();
    EXPECT_EQ(labels(reduced), (Ids{"NEEDS YOU", "api", "web", "No workspace \u00B7 Claude Chat"}));
    EXPECT_EQ(reduced.sections[1].ids, (Ids{"a1", "a2"}));
    EXPECT_EQ(reduced.residue, TabResidue{});
}

TEST(GroupedSessions, theHeldPlateKeepsAnEmptyNeedsYouSectionUntilItLetsGo) {
    Fixture fixture;
    // With nothing pinned the plate has no card left, so the hold alone accounts for the section.
    fixture.input.panel.pinned.clear();
    fixture.input.plateHeld = true;
    Grouping held = fixture.run();
    ASSERT_FALSE(held.sections.empty());
    EXPECT_EQ(held.sections[0].kind, SectionKind::needsYou);
    EXPECT_EQ(held.sections[0].count, 0);

    fixture.input.plateHeld = false;
    EXPECT_NE(fixture.run().sections[0].kind, SectionKind::needsYou);
}

TEST(GroupedSessions, theTabLensDropsEmptiedGroupsCountsWhatItTookAndSparesHeldGroups) {
    Fixture fixture;
    // This group has no cards even before the filter, so it survives through its entry in
    // arrangeHeldGroups and not through a match.
    fixture.input.panel.groups.push_back({"held", {}});
    fixture.input.arrangeHeldGroups = {"held"};
    fixture.input.selection = TabSelection({PanelTab::working});
    const Grouping grouping = fixture.run();
    EXPECT_EQ(labels(grouping), (Ids{"NEEDS YOU", "api", "held"}));
    EXPECT_EQ(grouping.sections[1].ids, Ids{"a1"});
    EXPECT_TRUE(grouping.sections[2].isArrangeHeld);
    // The lens took a2, b1 and t1, and the two residue counts add up to those three. The plate's
    // card is not among them, because the plate stays under the lens.
    EXPECT_EQ(grouping.residue, (TabResidue{2, 1}));
}

TEST(GroupedSessions, theLimitSpotlightKeepsStalledAndEngagedCardsOnlyWhileACardIsStalled) {
    Fixture fixture;
    fixture.input.limitFilterActive = true;
    EXPECT_EQ(labels(fixture.run()), (Ids{"NEEDS YOU", "api", "web", "No workspace \u00B7 Claude Chat"}))
        << "nothing stalled: the spotlight changes nothing";

    // One stalled card is enough to start the filter. a1 then leaves api and web empties and goes,
    // while t1 stays because it is engaged, although it is not stalled.
    fixture.sessions.at("a2") = stalledCard();
    fixture.input.engagedCardIds = {"t1"};
    const Grouping spotlit = fixture.run();
    EXPECT_EQ(labels(spotlit), (Ids{"NEEDS YOU", "api", "No workspace \u00B7 Claude Chat"}));
    EXPECT_EQ(spotlit.sections[1].ids, Ids{"a2"});
}

TEST(SessionListRules, aStallCountsOnlyWhileNothingElseHoldsTheCard) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each of them
        // changes at most one fact of a stalled card, so a failing case points to a single rule.
        void (*change)(SessionSnapshot&);
        bool stalled;
    };
    const std::vector<Case> cases{
        {"plain stall", [](SessionSnapshot&) {}, true},
        {"pinned failure", [](SessionSnapshot& s) { s.failure = FailureInfo{"jump failed", std::nullopt, torvel::testing::listNow}; },
         false},
        {"asks", [](SessionSnapshot& s) { s.status = AgentActivity::needsInput; }, false},
        {"rung reminder", [](SessionSnapshot& s) { s.reminderFiredAt = torvel::testing::listNow; }, false},
        {"no stall", [](SessionSnapshot& s) { s.limitStall.reset(); }, false},
    };
    for (const Case& each : cases) {
        // A fresh card for each case keeps one case's change out of the next.
        SessionSnapshot session = stalledCard();
        each.change(session);
        EXPECT_EQ(isStalled(session), each.stalled) << each.name;
    }
}

TEST(GroupedSessions, engagedCardsStayWhereTheyWereDrawnWhateverTheirStateSaysNow) {
    Fixture fixture;
    // "ask" came to need the user and "a2" took a just-done seat while their menus were open.
    fixture.input.justDoneSeats = {"a2", "b1"};
    // The retained place outranks the current claims: ask is still pinned to the plate and a2 has
    // a lane seat, yet both are drawn in their groups. ask was retained in web, which is not among
    // its panel groups. b1 is retained in the block and leaves web to ask.
    fixture.input.engagedRetention = {
        {"ask", RetainedPlace{RetainedPlace::Group{"web", 0, 1}, {}}},
        {"a2", RetainedPlace{RetainedPlace::Group{"api", 1, 0}, {}}},
        {"b1", RetainedPlace{RetainedPlace::Block{}, {}}},
    };
    const Grouping grouping = fixture.run();
    ASSERT_EQ(labels(grouping), (Ids{std::string(justDoneLabel), "api", "web", "No workspace \u00B7 Claude Chat"}))
        << "the plate empties: its only card stays in its group";
    EXPECT_EQ(grouping.sections[0].ids, Ids{"b1"}) << "a block card stays in the block";
    EXPECT_EQ(grouping.sections[1].ids, (Ids{"a1", "a2"})) << "a seated card stays at its row";
    EXPECT_EQ(grouping.sections[2].ids, Ids{"ask"});
}
