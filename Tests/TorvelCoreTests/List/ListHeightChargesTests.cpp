/*
 * Checks how much height the list reserves for its first card below the plate and for the plate
 * itself, and when that reservation has gone stale. A measured height is preferred and an estimate
 * from the card's facts fills in until there is one. The frame store remembers which height was
 * charged and compares later measurements with it, which closes the loop between window size and
 * card height. For the plate, the scroll decision follows from the charge, and an engaged plate
 * keeps its earlier decision.
 */
#include "TorvelCoreTests/List/ListFixtures.h"
#include "TorvelCore/List/ListHeightCharges.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace torvel;
using namespace torvel::SessionListView;
using torvel::testing::groupSection;

namespace {

using Facts = std::map<std::string, ListCardFacts>;

// Captures a copy of the facts, so the lookup stays valid after the map it was made from is gone.
// An unknown id gives nullopt, which stands for a card that has left the store.
CardFactsLookup lookup(const Facts& facts) {
    return [facts](const std::string& id) -> std::optional<ListCardFacts> {
        auto found = facts.find(id);
        if (found == facts.end()) return std::nullopt;
        return found->second;
    };
}

std::vector<std::string> plateIds(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("p" + std::to_string(i));
    return ids;
}

} // namespace

TEST(ListHeightCharges, firstRestCardChargeByMeasurementOrEstimate) {
    struct Case {
        const char* name;
        std::vector<Section> rest;
        std::set<std::string> folded;
        Facts facts;
        std::optional<double> measured;
        double charge;
    };
    Section held = groupSection("held", {});
    held.isArrangeHeld = true;
    Section held2 = groupSection("held2", {});
    held2.isArrangeHeld = true;
    Section lane = groupSection(std::string(justDoneLabel), {"a"});
    lane.kind = SectionKind::justDone;
    const Facts idle{{"a", {}}};
    ListCardFacts stalled;
    stalled.showsStallLine = true;
    ListCardFacts busy;
    busy.status = AgentActivity::working;
    busy.hasJumpFailure = true;
    busy.wellReveal = 0.5;
    ListCardFacts coworkRail;
    coworkRail.isCowork = true;
    coworkRail.subagentRailMounts = true;
    ListCardFacts rail;
    rail.subagentRailMounts = true;
    rail.subagentWordLines = 2;
    // A measured card costs 35 + height + 6, so 90 gives 131. An unmeasured resting card costs 35
    // + 76 = 111, and a stall line adds 18. A fold costs 40 and each held group before it 68: 2 *
    // 68 + 40 = 176. In the busy case the failure adds 107, the half-open well half of 145 and the
    // working state 11: 111 + 107 + 72.5 + 11 = 301.5. A card missing from the store leaves the 35
    // alone.
    const std::vector<Case> cases{
        {"no rest sections", {}, {}, {}, std::nullopt, 0},
        {"measured card", {groupSection("A", {"a"})}, {}, idle, 90, 131},
        {"idle estimate", {groupSection("A", {"a"})}, {}, idle, std::nullopt, 111},
        {"stall line", {groupSection("A", {"a"})}, {}, {{"a", stalled}}, std::nullopt, 129},
        {"folded first group", {groupSection("A", {"a"})}, {"A"}, idle, std::nullopt, 40},
        {"held groups then a fold", {held, held2, groupSection("A", {"a"})}, {"A"}, idle, std::nullopt, 176},
        {"just-done block first", {lane}, {}, idle, 80, 135},
        {"working, failure, half-open well", {groupSection("A", {"a"})}, {}, {{"a", busy}}, std::nullopt, 301.5},
        {"cowork has no rail estimate", {groupSection("A", {"a"})}, {}, {{"a", coworkRail}}, std::nullopt, 111},
        {"two word lines of subagents", {groupSection("A", {"a"})}, {}, {{"a", rail}}, std::nullopt, 158},
        {"card gone from the store", {groupSection("A", {"a"})}, {}, {}, std::nullopt, 35},
    };
    for (const Case& each : cases) {
        CardFrameStore frames;
        // Without a stored frame the charge has to come from the estimate.
        if (each.measured) frames.store({{"a", {0, 0, 300, *each.measured}}});
        const double charge = firstRestCardCharge({each.rest, each.folded, true}, frames, lookup(each.facts));
        EXPECT_DOUBLE_EQ(charge, each.charge) << each.name;
    }
}

TEST(ListHeightCharges, theFrameStoreCallsAChargeStaleOnlyWhenTheMeasurementMoved) {
    CardFrameStore frames;
    EXPECT_FALSE(frames.store({{"a", {0, 0, 10, 80}}})) << "nothing charged";

    // Asking for the charged height also records the card and the answer, here that b had none.
    // Later store() and report() calls are judged against that record.
    EXPECT_FALSE(frames.chargedHeight("b").has_value());
    EXPECT_FALSE(frames.store({{"a", {0, 0, 10, 80}}})) << "the charged card still has no frame";
    EXPECT_TRUE(frames.report("b", CardFrameStore::Rect{0, 90, 10, 70})) << "the charged card got its first frame";

    // From here on a at 80 is the charged card. A new position does not matter, but a height of 96
    // or the loss of the frame does.
    EXPECT_EQ(frames.chargedHeight("a"), 80);
    EXPECT_FALSE(frames.store({{"a", {0, 12, 10, 80}}})) << "moved, same height";
    EXPECT_TRUE(frames.store({{"a", {0, 12, 10, 96}}}));
    // Storing replaces the whole set of frames, so an empty one removes a.
    EXPECT_TRUE(frames.store({})) << "the measured card went";
}

TEST(ListHeightCharges, theHeightLoopSettlesForACardWhoseHeightFollowsThePanel) {
    // A card that grows when the window gives it more room and shrinks when it gives less:
    // estimate, charge, window, measurement must reach a fixed point instead of swinging.
    const Section group = groupSection("A", {"a"});
    const Facts facts{{"a", {}}};
    CardFrameStore frames;
    auto windowFor = [](double firstRestCard) { return std::min(600.0, 120 + firstRestCard); };
    auto cardHeightIn = [](double window) { return std::floor(60 + window / 10); };

    // The first pass uses the estimate: charge 111, window 231, card floor(83.1) = 83. The second
    // charges 35 + 83 + 6 = 124 and the card becomes 84. The third charges 125, the window of 245
    // gives 84 again, and nothing is stale any more.
    int passes = 0;
    bool stale = true;
    double charge = 0;
    // The limit of 10 turns a height that swings for ever into a failed test and not an endless
    // loop.
    while (stale && passes < 10) {
        ++passes;
        charge = firstRestCardCharge({{group}, {}, true}, frames, lookup(facts));
        stale = frames.store({{"a", {0, 0, 300, cardHeightIn(windowFor(charge))}}});
    }
    EXPECT_FALSE(stale) << "still moving after " << passes << " passes";
    EXPECT_LE(passes, 4);
    EXPECT_DOUBLE_EQ(charge, 35 + cardHeightIn(windowFor(charge)) + 6);
}

TEST(ListHeightCharges, plateChargeCountsRowsBannersWellsAndSubagentBoxes) {
    ListCardFacts failing;
    failing.hasJumpFailure = true;
    ListCardFacts open;
    open.wellReveal = 1;
    open.wellRevealSettled = 1;
    ListCardFacts railed;
    railed.subagentRailMounts = true;
    railed.subagentGridWraps = true;
    struct Case {
        const char* name;
        int cards;
        Facts facts;
        bool engaged;
        std::optional<bool> lastScrolls;
        bool underCreature;
        double charge;
        bool heldInline;
    };
    // A resting row costs 76 and the plate's own share is 35, so three rows give 3 * 76 + 35 =
    // 263. A failure adds 107 and an open well 145, as the one-card cases show: 111 + 107 = 218
    // and 111 + 145 = 256. Five cards scroll and are charged as three plain rows. An engaged plate
    // that was inline pays for all five with their extras, 667 in total.
    const std::vector<Case> cases{
        {"three resting cards: the cap", 3, {}, false, std::nullopt, false, 263, false},
        {"one failing card", 1, {{"p0", failing}}, false, std::nullopt, false, 218, false},
        {"one open well", 1, {{"p0", open}}, false, std::nullopt, false, 256, false},
        {"rail with a wrapping grid", 1, {{"p0", railed}}, false, std::nullopt, true, 140, false},
        {"five cards scroll: three rows, no extras", 5, {{"p0", failing}}, false, std::nullopt, false, 263, false},
        {"engaged and scrolling keeps three rows", 5, {}, true, true, false, 263, false},
        {"engaged and inline charges every card and its banner", 5, {{"p0", failing}, {"p3", open}}, true, false,
         false, 107 + 145 + 76 * 5 + 35, true},
    };
    for (const Case& each : cases) {
        Facts facts = each.facts;
        // Adds default facts for the remaining cards. try_emplace leaves the entries set by the
        // case untouched.
        for (const std::string& id : plateIds(each.cards)) facts.try_emplace(id);
        PlateChargeInput input{plateIds(each.cards), each.engaged, each.lastScrolls, true, each.underCreature};
        const PlateCharge charge = plateCharge(input, lookup(facts));
        EXPECT_DOUBLE_EQ(charge.charge, each.charge) << each.name;
        EXPECT_EQ(charge.heldInline, each.heldInline) << each.name;
    }
    // With no plate there is nothing to charge and nothing to hold.
    EXPECT_EQ(plateCharge({}, lookup({})), PlateCharge{});
}

TEST(ListHeightCharges, thePlateScrollsPastItsCeilingAndAnEngagedPlateKeepsItsDecision) {
    Facts facts{{"p0", {}}, {"p1", {}}};
    // The well is not open yet but will settle open. Its final size has to count already, or the
    // plate would start to scroll halfway through the opening.
    facts.at("p1").wellRevealSettled = 1;
    struct Case {
        const char* name;
        int cards;
        bool engaged;
        std::optional<bool> last;
        double ceiling;
        bool scrolls;
    };
    // Two rows with one open well come to 2 * 76 + 35 + 145 = 332, which lies between the ceilings
    // of 300 and 400. Four cards scroll whatever the ceiling is. Once the plate is engaged the
    // last decision wins, even against ceilings of 10000 and 10.
    const std::vector<Case> cases{
        {"no plate", 0, false, std::nullopt, 500, false},
        {"four cards always scroll", 4, false, std::nullopt, 10000, true},
        {"opening well will pass the ceiling", 2, false, std::nullopt, 300, true},
        {"room for the open well", 2, false, std::nullopt, 400, false},
        {"engaged plate keeps scrolling", 2, true, true, 10000, true},
        {"engaged plate keeps inline", 4, true, false, 10, false},
    };
    for (const Case& each : cases) {
        PlateChargeInput input{each.cards ? std::optional(plateIds(each.cards)) : std::nullopt, each.engaged, each.last};
        // The facts are shared by the cases and only grow, so the opening well of p1 stays in
        // place throughout.
        for (const std::string& id : plateIds(each.cards)) facts.try_emplace(id);
        const PlateCharge charge = plateCharge(input, lookup(facts));
        EXPECT_EQ(plateScrolls(input, charge, each.ceiling), each.scrolls) << each.name;
    }
}

TEST(ListHeightCharges, aMeasuredPlateIsChargedAsDrawnUnlessItsExtraCardsScrollAnyway) {
    struct Case {
        const char* name;
        int cards;
        bool engaged;
        std::optional<bool> lastScrolls;
        std::optional<double> measured;
        double charge;
        bool heldInline;
    };
    // Up to three cards the measured height replaces the estimate, whether it is larger or
    // smaller. With five the measured 620 would cover rows that scroll out of view, so the charge
    // stays at three rows, 263. Engaged and inline, the five are all visible and 620 is charged in
    // full.
    const std::vector<Case> cases{
        {"not measured yet: the estimate", 2, false, std::nullopt, std::nullopt, 76 * 2 + 35, false},
        {"two asking cards drawn taller than their rows", 2, false, std::nullopt, 229, 229, false},
        {"drawn shorter", 1, false, std::nullopt, 90, 90, false},
        {"five cards: three rows, the rest scrolls", 5, false, std::nullopt, 620, 263, false},
        {"engaged and inline: all of it", 5, true, false, 620, 620, true},
    };
    for (const Case& each : cases) {
        Facts facts;
        for (const std::string& id : plateIds(each.cards)) facts.try_emplace(id);
        PlateChargeInput input{plateIds(each.cards), each.engaged, each.lastScrolls};
        input.measuredHeight = each.measured;
        const PlateCharge charge = plateCharge(input, lookup(facts));
        EXPECT_DOUBLE_EQ(charge.charge, each.charge) << each.name;
        EXPECT_EQ(charge.heldInline, each.heldInline) << each.name;
        // Beyond three cards the plate scrolls unless it is engaged, which here means it was
        // inline before. With fewer, the charge is compared with the ceiling of 263, and 187, 229
        // and 90 all fit below it.
        EXPECT_EQ(plateScrolls(input, charge, 263), each.cards > 3 ? !each.engaged : charge.charge > 263) << each.name;
    }
}
