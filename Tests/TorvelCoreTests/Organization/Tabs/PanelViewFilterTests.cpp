/*
 * Checks how groups of cards are cut down to what a view should show. One shared group and one map
 * of snapshots feed each filter case, which states both the ids left and how many cards of each
 * kind went. The spotlight test needs no snapshots, since it works on ids alone.
 */
#include "TorvelCore/Organization/Tabs/PanelViewFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

SessionSnapshot card(AgentActivity status) {
    SessionSnapshot session(std::nullopt, TorvelClock([] { return timePointFromSecondsSince1970(0); }));
    session.status = status;
    return session;
}

const std::map<std::string, SessionSnapshot> sessions{
    {"asks", card(AgentActivity::needsInput)},  {"working", card(AgentActivity::working)},
    {"sealedWorking", card(AgentActivity::working)}, {"pending", card(AgentActivity::idle)},
    {"sealedPending", card(AgentActivity::finishedFlare)}, {"idle", card(AgentActivity::idle)},
    {"pinned", card(AgentActivity::idle)},
};
// Only nosnapshot lacks an entry in sessions: a card without a snapshot stays visible even under
// the filter that hides every kind.
const PanelGroup group{"G", {"asks", "working", "sealedWorking", "pending", "sealedPending", "idle", "pinned", "nosnapshot"}};

} // namespace

TEST(PanelViewFilter, hidesEachKindAndCountsIt) {
    struct Case {
        PanelViewFilter filter;
        std::vector<std::string> visible;
        int working, idle, done, pending;
    };
    // The filter's fourth flag hides done cards, but their count comes third among the four
    // numbers. Done outranks working: with only working hidden, sealedWorking stays and the count
    // is 1.
    const std::vector<Case> cases{
        {PanelViewFilter::none(), group.ids, 0, 0, 0, 0},
        {PanelViewFilter::all(), {"asks", "pinned", "nosnapshot"}, 1, 1, 2, 1},
        {{true, false, false, false}, {"asks", "sealedWorking", "pending", "sealedPending", "idle", "pinned", "nosnapshot"}, 1, 0, 0, 0},
        {{false, false, false, true}, {"asks", "working", "pending", "idle", "pinned", "nosnapshot"}, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        const auto filtered = applyViewFilter({group}, sessions, c.filter, {"sealedWorking", "sealedPending"},
                                              {"pending", "sealedPending", "pinned"}, {"pinned"});
        ASSERT_EQ(filtered.size(), 1u);
        EXPECT_EQ(filtered[0], (FilteredPanelGroup{group, c.visible, c.working, c.idle, c.done, c.pending}));
    }
}

// An empty set means no spotlight, so nothing is cut; a set that matches nothing leaves no group
// at all.
TEST(PanelViewFilter, spotlightsNarrowGroupsToTheSet) {
    const std::vector<PanelGroup> groups{{"A", {"a", "b"}}, {"B", {"c"}}};
    EXPECT_EQ(applyPinSpotlight(groups, {}), groups);
    EXPECT_EQ(applyPinSpotlight(groups, {"b"}), (std::vector<PanelGroup>{{"A", {"b"}}}));
    EXPECT_TRUE(applyPrioritySpotlight(groups, {"zzz"}).empty());
}
