/*
 * Checks the steps that turn snapshots into tabs: cards are sorted into memberships, the chosen
 * tabs give a set of ids, and that set cuts the groups and leaves a residue to count. Two further
 * tests cover the timed rules, for cards just finishing and for cards old enough to archive. Times
 * are set relative to one fixed now, so the results do not depend on the real clock.
 */
#include "TorvelCore/Organization/Tabs/TabLens.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint now = timePointFromSecondsSince1970(1'700'000'000);

// Converts to whole milliseconds so that a fraction survives: 4.9 seconds becomes 4900 ms.
TimePoint ago(double seconds) { return now - std::chrono::milliseconds(static_cast<long long>(seconds * 1000)); }

SessionSnapshot card(AgentActivity status) {
    SessionSnapshot session(std::nullopt, TorvelClock([] { return now; }));
    session.status = status;
    session.enteredBucketAt = now;
    session.lastActivity = ago(0);
    return session;
}

using Ids = std::set<std::string>;

} // namespace

TEST(TabLens, leavesCardsOutOfEveryTabWhenTheyCannotBeTidied) {
    SessionSnapshot rung = card(AgentActivity::idle);
    rung.reminderFiredAt = now;
    SessionSnapshot archived = card(AgentActivity::idle);
    archived.archived = true;
    SessionSnapshot presence = card(AgentActivity::idle);
    presence.source = "cowork";
    SessionSnapshot audited = presence;
    audited.coworkAuditDriven = true;
    SessionSnapshot markedDone = card(AgentActivity::working);
    markedDone.manuallyDone = true;
    const std::map<std::string, SessionSnapshot> sessions{
        {"asks", card(AgentActivity::needsInput)}, {"rung", rung}, {"archived", archived}, {"hidden", card(AgentActivity::idle)},
        {"presence", presence}, {"audited", audited}, {"markedDone", markedDone}, {"finishing", card(AgentActivity::finishedFlare)},
        {"working", card(AgentActivity::working)},
    };
    const Ids everyone{"asks", "rung", "archived", "hidden", "presence", "audited", "markedDone", "finishing", "working"};
    // The four sets after everyone are the done, priority, finishing and hidden ids. markedDone is
    // working by status, but its done mark takes it out of Working and puts it in both Done and
    // Pending.
    const TabMembership membership = tabMembership(sessions, everyone, {"markedDone"}, {"working"}, {"finishing"}, {"hidden"});
    EXPECT_EQ(membership.working, (Ids{"finishing", "working"}));
    EXPECT_EQ(membership.pending, (Ids{"audited", "markedDone"})) << "a card under Working is not pending too";
    EXPECT_EQ(membership.done, Ids{"markedDone"});
    EXPECT_EQ(membership.priority, Ids{"working"});

    // No value means no cut at all, unlike an empty set, which would match no card. Several tabs
    // give the union of their ids.
    EXPECT_EQ(tabAliveIds(membership, TabSelection::all()), std::nullopt);
    EXPECT_EQ(tabAliveIds(membership, TabSelection({PanelTab::done, PanelTab::priority})), (Ids{"markedDone", "working"}));
}

TEST(TabLens, cutsGroupsAndCountsTheResidue) {
    const std::vector<PanelGroup> groups{{"A", {"a1", "a2", "a3"}}, {"B", {"b1", "b2"}}, {"held", {}}, {"C", {"c1"}}};
    // Cards keep the group's order, not the order given. Both held and B are named as groups to
    // keep, yet only held stays: it was empty before the cut, while B lost its cards to it.
    const std::vector<PanelGroup> lensed = applyTabLens(groups, {"a3", "a1", "c1"}, {"held", "B"});
    EXPECT_EQ(lensed, (std::vector<PanelGroup>{{"A", {"a1", "a3"}}, {"held", {}}, {"C", {"c1"}}}));
    // The first number is groups gone, the second cards missing from groups that remain. A loses
    // a2 and B vanishes, which gives 1 and 1; B's own two cards are not counted.
    EXPECT_EQ(tabResidue(groups, lensed), (TabResidue{1, 1}));
    EXPECT_EQ(tabResidue({{"A", {"1", "2", "3"}}, {"B", {"4", "5"}}}, {{"A", {"1"}}}), (TabResidue{1, 2}));
    EXPECT_EQ(tabResidue({{"A", {"1"}}}, {{"A", {"1", "2"}}}), (TabResidue{0, 0}));
}

// The limit is exclusive: 4.9 seconds still counts as finishing, exactly 5 does not.
TEST(TabLens, finishingLastsFiveSeconds) {
    SessionSnapshot recent = card(AgentActivity::finishedFlare);
    recent.enteredBucketAt = ago(4.9);
    SessionSnapshot over = recent;
    over.enteredBucketAt = ago(5);
    SessionSnapshot suppressed = recent;
    suppressed.flareSuppressed = true;
    EXPECT_EQ(focusFinishingIds({{"recent", recent}, {"over", over}, {"suppressed", suppressed}}, now), Ids{"recent"});
}

TEST(TabLens, autoArchivesOldRestingCardsThatNothingProtects) {
    const double hour = 3600;
    const auto resting = [&](double idleFor) {
        SessionSnapshot session = card(AgentActivity::idle);
        session.lastActivity = ago(idleFor);
        return session;
    };
    SessionSnapshot parked = resting(5 * hour);
    parked.parked = true;
    SessionSnapshot goneParked = parked;
    SessionSnapshot interacted = resting(0);
    // The last real interaction outweighs newer activity, so this card counts as 3 hours old
    // although it was active just now.
    interacted.lastRealInteractionAt = ago(3 * hour);
    SessionSnapshot stirred = resting(9 * hour);
    stirred.lastStirAt = ago(60);
    SessionSnapshot reminded = resting(9 * hour);
    reminded.reminderDueAt = now;
    const std::map<std::string, SessionSnapshot> sessions{
        {"exact", resting(2 * hour)}, {"young", resting(hour)},  {"tieB", resting(4 * hour)}, {"tieA", resting(4 * hour)},
        {"pinned", resting(6 * hour)}, {"parked", parked},        {"goneParked", goneParked},  {"interacted", interacted},
        {"stirred", stirred},          {"reminded", reminded},
    };
    TabMembership membership;
    for (const auto& [id, session] : sessions) membership.done.insert(id);
    // Priority protects parked, but goneParked is also in the third argument below, which lifts
    // that protection.
    membership.priority = {"parked", "goneParked"};
    const auto ids = autoArchiveIds(membership, {"pinned"}, {"goneParked"}, sessions, 2, now);
    // Longest idle comes first and equal times go by id: 5, 4, 4, 3 and 2 hours. The limit is
    // inclusive, so exact goes at 2 hours.
    EXPECT_EQ(ids, (std::vector<std::string>{"goneParked", "tieA", "tieB", "interacted", "exact"}));
    // Zero hours turns archiving off instead of making every card overdue.
    EXPECT_TRUE(autoArchiveIds(membership, {}, {}, sessions, 0, now).empty());
    EXPECT_TRUE(autoArchiveIds(membership, {}, {}, sessions, std::numeric_limits<long long>::max(), now).empty())
        << "a huge setting archives nothing rather than overflowing";
}
