/*
 * Checks how done marks on a snapshot are merged, lifted and kept. A merge compares the activity
 * frontiers of two snapshots: the one that decided later or saw further wins, and ties are settled
 * mark by mark. A turn starting, a human prompt or a new ask lifts the manual mark, and the human
 * prompt also resets part of the frontier. Both the marks and the frontier are compared after a
 * merge, since either could change without the other.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

SessionSnapshot blank() {
    return SessionSnapshot(timePointFromSecondsSince1970(1'700'000'000),
                           TorvelClock([] { return timePointFromSecondsSince1970(1'700'000'000); }));
}

// Bundles the five flags so that one comparison covers them all and a flag changed by accident
// also fails the row.
struct Marks {
    bool manuallyDone = false;
    bool sealVetoed = false;
    bool exitSealed = false;
    bool turnEndSeen = false;
    bool turnEndStamped = false;
    bool operator==(const Marks&) const = default;
};

Marks marks(const SessionSnapshot& s) {
    return Marks{s.manuallyDone, s.sealVetoed, s.exitSealed, s.turnEndSeen, s.turnEndStamped};
}

SessionSnapshot snapshot(Marks m, std::optional<DoneActivityFrontier> frontier) {
    SessionSnapshot s = blank();
    s.manuallyDone = m.manuallyDone;
    s.sealVetoed = m.sealVetoed;
    s.exitSealed = m.exitSealed;
    s.turnEndSeen = m.turnEndSeen;
    s.turnEndStamped = m.turnEndStamped;
    s.doneActivityFrontier = std::move(frontier);
    return s;
}

// The optional work entry matters in a merge: with it the winning side's turn marks are taken
// over, without it the receiver keeps its own.
DoneActivityFrontier frontier(std::uint64_t decision, std::map<std::string, std::uint64_t> seen, bool withWork = false) {
    DoneActivityFrontier f(decision, std::move(seen));
    if (withWork) f.lastNewWork["d"] = DoneWorkBoundary{"w", 1, "e", std::nullopt};
    return f;
}

} // namespace

TEST(SessionSnapshotDone, mergeDoneDecisionTakesTheLaterOrFurtherDecisionAndSettlesTies) {
    // manually done, seal vetoed, exit sealed, turn end seen, turn end stamped
    const Marks done{true, false, false, false, false};
    const Marks vetoed{false, true, false, false, false};
    const Marks sealedEnded{false, false, true, true, true};
    const Marks none{};
    // A winning veto leaves nothing else standing. In the third row the receiver starts with a
    // manual mark and an exit seal, and both are gone afterwards.
    const Marks veto = vetoed;
    const struct {
        const char* name;
        Marks mine;
        std::optional<DoneActivityFrontier> f;
        Marks theirs;
        std::optional<DoneActivityFrontier> g;
        Marks expected;
        // Tells whose frontier must remain: the other side's when true, the receiver's own when
        // false.
        bool takesFrontier;
    } cases[] = {
        {"both absent, other done", none, std::nullopt, done, std::nullopt, done, false},
        {"both absent, this done stays", done, std::nullopt, none, std::nullopt, done, false},
        {"both absent, other vetoed", Marks{true, false, true, false, false}, std::nullopt, vetoed,
         std::nullopt, veto, false},
        {"only other has one", done, std::nullopt, sealedEnded, frontier(1, {}, true), sealedEnded, true},
        {"only other, empty new work keeps turn marks", Marks{false, false, false, true, false}, std::nullopt, done,
         frontier(1, {}), Marks{true, false, false, true, false}, true},
        {"only this has one", done, frontier(1, {}), none, std::nullopt, done, false},
        {"other's decision later", done, frontier(1, {}), sealedEnded, frontier(2, {}, true), sealedEnded, true},
        {"this decision later", done, frontier(3, {}), none, frontier(2, {}), done, false},
        {"equal, other seen further", done, frontier(2, {{"d", 1}}), none, frontier(2, {{"d", 2}}), none, true},
        {"equal, other has a new domain", done, frontier(2, {{"d", 1}}), none, frontier(2, {{"d", 1}, {"k", 1}}),
         none, true},
        {"equal, this seen further", done, frontier(2, {{"d", 3}}), none, frontier(2, {{"d", 2}}), done, false},
        {"equal, both ahead, other vetoed", done, frontier(2, {{"d", 3}}), vetoed, frontier(2, {{"k", 1}}), veto,
         false},
        {"equal, neither ahead, this vetoed", vetoed, frontier(2, {}), done, frontier(2, {}), veto, false},
        {"equal, this done and other not: mark drops", done, frontier(2, {}), none, frontier(2, {}), none, true},
        {"equal, both done", done, frontier(2, {}), done, frontier(2, {}), done, false},
        {"equal, other done only", none, frontier(2, {}), done, frontier(2, {}), none, false},
    };
    for (const auto& c : cases) {
        SessionSnapshot mine = snapshot(c.mine, c.f);
        const SessionSnapshot theirs = snapshot(c.theirs, c.g);
        // A present frontier beats an absent one, and a higher decision beats a lower one. At
        // equal decisions the seen counts are compared by domain, where a domain the other side
        // lacks counts as further. If both or neither are ahead, as with d at 3 against k at 1, a
        // veto on either side wins and the done mark stays only if both have it.
        mine.mergeDoneDecision(theirs);
        EXPECT_EQ(marks(mine), c.expected) << c.name;
        // The frontier is taken or kept whole: even when each side saw something the other did
        // not, the two are not combined.
        EXPECT_EQ(mine.doneActivityFrontier, c.takesFrontier ? c.g : c.f) << c.name;
    }
}

TEST(SessionSnapshotDone, turnStartLiftsTheMarkOnlyFromRestToWork) {
    using A = AgentActivity;
    // Needing input counts as rest, so going from there to working lifts the mark. Background work
    // already counts as work, so moving on to working is no new start.
    const struct {
        A from;
        A now;
        bool lifts;
    } cases[] = {
        {A::idle, A::working, true},          {A::finishedFlare, A::workingBackground, true},
        {A::needsInput, A::working, true},    {A::working, A::working, false},
        {A::workingBackground, A::working, false}, {A::idle, A::idle, false},
        {A::idle, A::needsInput, false},
    };
    for (const auto& c : cases) {
        SessionSnapshot s = blank();
        s.manuallyDone = true;
        // The new status must be on the snapshot before the call, because only the previous one is
        // passed in.
        s.status = c.now;
        s.liftManualDoneOnTurnStart(c.from);
        EXPECT_EQ(s.manuallyDone, !c.lifts) << static_cast<int>(c.from) << "->" << static_cast<int>(c.now);
    }
    SessionSnapshot unmarked = blank();
    unmarked.status = A::working;
    // A start without a mark must not set one.
    unmarked.liftManualDoneOnTurnStart(A::idle);
    EXPECT_FALSE(unmarked.manuallyDone);
}

TEST(SessionSnapshotDone, liftingForAHumanPromptStartsAHumanEpisodeOnlyOnAnExistingFrontier) {
    SessionSnapshot s = blank();
    s.manuallyDone = true;
    s.liftManualDone(ManualDoneLift::humanPrompt);
    EXPECT_FALSE(s.manuallyDone);
    // The lift must not create a frontier where there was none.
    EXPECT_FALSE(s.doneActivityFrontier);

    DoneActivityFrontier f = frontier(4, {{"d", 1}}, true);
    f.requiresAttributedCompletion = true;
    s.doneActivityFrontier = f;
    s.liftManualDone(ManualDoneLift::newAsk);
    // A new ask leaves the frontier untouched, including its work entry and the attribution
    // demand.
    EXPECT_EQ(s.doneActivityFrontier, f);
    // The manual mark is already off here, so the reset of the frontier does not depend on it. The
    // attribution demand and the recorded work are cleared, while decision 4 stays, so later
    // merges still rank this snapshot by it.
    s.liftManualDone(ManualDoneLift::humanPrompt);
    EXPECT_EQ(s.doneActivityFrontier->requiresAttributedCompletion, false);
    EXPECT_TRUE(s.doneActivityFrontier->lastNewWork.empty());
    EXPECT_EQ(s.doneActivityFrontier->decision, 4u);
    EXPECT_EQ(fromRaw<ManualDoneLift>("resumedTurn"), ManualDoneLift::resumedTurn);
    // Raw names match by exact case; a near miss gives no value instead of a default.
    EXPECT_FALSE(fromRaw<ManualDoneLift>("ResumedTurn"));
}
