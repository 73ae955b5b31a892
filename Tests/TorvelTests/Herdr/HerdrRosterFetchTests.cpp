/*
 * Drives HerdrRosters through a fake host whose clock, socket, answers and work queues belong to
 * the test, so no herdr, thread or real wait is involved. A refresh puts a fetch in the pool
 * queue, its answer comes back through the main queue, and settle() runs both until nothing is
 * left. Between these steps the tests read the roster state, the fetch state and the counters that
 * the host callbacks raise. Time moves only through after(), so retry and expiry limits can be
 * tested exactly at their edge.
 */
#include "Torvel/Herdr/HerdrRosters.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint kStart = TimePoint(std::chrono::seconds(1'700'000'000));

// herdr answers from the case's lists; pool work and main-thread work wait in queues until run.
struct Machine {
    // The host's callbacks capture this Machine by pointer, so it must stay in place and outlive
    // the rosters; each test declares it first for that reason.
    TimePoint clock = kStart;
    std::optional<std::string> socket = "/run/user/1000/herdr.sock";
    // An empty optional here, or in census, plays a failed fetch; an empty list would be a
    // successful answer.
    std::optional<std::vector<HerdrTab>> tabList;
    std::optional<HerdrWorkspaceCensus> census;
    int tabFetches = 0, workspaceFetches = 0, tabsChanged = 0, settled = 0, failedSettles = 0, labelsLanded = 0;
    std::vector<std::optional<TimePoint>> reconciles;
    std::vector<std::function<void()>> pool, main;

    HerdrRostersHost host() {
        HerdrRostersHost made;
        made.socketPath = [this] { return socket; };
        made.fetchTabs = [this](const std::string&) {
            ++tabFetches;
            return tabList;
        };
        made.fetchWorkspaces = [this](const std::string&) {
            ++workspaceFetches;
            return census;
        };
        made.runInBackground = [this](std::function<void()> work) { pool.push_back(std::move(work)); };
        made.onMainThread = [this](std::function<void()> work) { main.push_back(std::move(work)); };
        made.workspaceSettled = [this] { ++settled; };
        made.workspaceFetchFailed = [this] { ++failedSettles; };
        made.workspaceLabelsLanded = [this] { ++labelsLanded; };
        made.reconcileTabNames = [this](std::optional<TimePoint> notNewerThan) { reconciles.push_back(notNewerThan); };
        made.tabsChanged = [this] { ++tabsChanged; };
        made.sessionWorkspaceLabels = [] {
            return std::make_shared<const WorkspaceLabels>(WorkspaceLabels{{"a", "~web"}});
        };
        made.now = [this] { return clock; };
        return made;
    }
    // Runs pool work before main-thread work, and goes round again because a step may queue more,
    // as a fetch does when it hands its answer to the main thread.
    void settle() {
        while (!pool.empty() || !main.empty()) {
            auto& queue = pool.empty() ? main : pool;
            // The batch is taken out before it runs, since a step that pushes onto the same queue
            // would invalidate the loop's iterators. The clear() is needed because a moved-from
            // vector has no guaranteed content.
            auto work = std::move(queue);
            queue.clear();
            for (auto& step : work) step();
        }
    }
    void after(double seconds) { clock = addingSeconds(clock, seconds); }
};

} // namespace

// Timeline in seconds from kStart: fetch at 0, nothing at 59, a failing fetch at 60, nothing at
// 64.9, a second failure at 65, and a try without a socket at 75. The waits double from 5 to 10 to
// 20.
TEST(HerdrRosters, fetchesEachListOnceAMinuteOneAtATimeAndBacksOffAfterFailures) {
    Machine machine;
    machine.tabList = std::vector<HerdrTab>{HerdrTab{"t1", "api", 2}};
    HerdrRosters rosters(machine.host());
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    rosters.refreshTabLabelsIfNeeded(machine.clock);   // in flight: no second fetch
    EXPECT_EQ(rosters.tabFetchStartedAt, machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 1);
    EXPECT_EQ(machine.tabsChanged, 1);
    EXPECT_EQ(machine.reconciles, (std::vector<std::optional<TimePoint>>{kStart}));
    EXPECT_FALSE(rosters.tabFetchStartedAt);
    EXPECT_EQ(rosters.tabRoster.label("t1"), std::optional<std::string>("api"));

    machine.after(59);
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 1);
    machine.after(1);
    machine.tabList.reset();
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 2);
    // A failed fetch keeps the last list, rebuilds the names without reconciling, and waits 5 s.
    EXPECT_EQ(rosters.tabRoster.label("t1"), std::optional<std::string>("api"));
    EXPECT_EQ(machine.tabsChanged, 2);
    EXPECT_EQ(machine.reconciles.size(), 1u);
    machine.after(4.9);
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 2);
    machine.after(0.1);
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 3);
    EXPECT_EQ(rosters.tabFetch.backoff, 10);

    // Without a socket nothing is sent, and the attempt still counts as a failure.
    machine.socket.reset();
    // Moves past the 10 s wait left by the second failure; otherwise the refresh would be held
    // back before it looked for a socket.
    machine.after(10);
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    // No settle() is needed here: the missing socket is noticed inside the call, so the failure is
    // counted at once and nothing reaches the pool.
    EXPECT_TRUE(machine.pool.empty());
    EXPECT_EQ(rosters.tabFetch.backoff, 20);
}

TEST(HerdrRosters, aTabRenamedWhileTheListIsOnItsWayIsFetchedAgainAtTheNextRefresh) {
    Machine machine;
    machine.tabList = std::vector<HerdrTab>{HerdrTab{"t1", "zsh", 1}};
    HerdrRosters rosters(machine.host());
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    // The first list is now a minute old, so the next refresh starts a second fetch, which stays
    // queued while the rename comes in.
    machine.after(60);
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    rosters.noteTabRenamed("t1", "Deploy");
    EXPECT_EQ(rosters.tabRoster.label("t1"), std::optional<std::string>("Deploy"));
    // The pending answer may predate the rename and still says "zsh", so the flag marks it as not
    // to be relied on when it lands.
    EXPECT_TRUE(rosters.tabFetchDirty);
    machine.settle();
    EXPECT_FALSE(rosters.tabFetchDirty);
    EXPECT_FALSE(rosters.tabRoster.loadedAt) << "the answer is taken in but counts as stale";
    // The clock has not moved since the last fetch; this one goes out only because loadedAt is
    // empty.
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 3);
    EXPECT_TRUE(rosters.tabRoster.loadedAt);

    // A label for a tab the roster lacks is not made up: the list reloads.
    rosters.noteTabRenamed("t7", "new");
    EXPECT_FALSE(rosters.tabRoster.label("t7"));
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 4);
}

// Both outcomes must report as settled, so that whatever waits for the first answer is not held up
// by a missing herdr. The failure callback comes in addition to the settled one, not instead of
// it.
TEST(HerdrRosters, theWorkspaceFetchSettlesTheOrganisationWhetherItWorksOrNot) {
    Machine machine;
    machine.socket.reset();
    HerdrRosters rosters(machine.host());
    rosters.refreshWorkspaceLabelsIfNeeded(machine.clock);
    EXPECT_EQ(machine.settled, 1);
    EXPECT_EQ(machine.failedSettles, 1);
    EXPECT_EQ(rosters.workspaceFetch.retryAt, addingSeconds(kStart, 5));

    HerdrWorkspaceCensus census;
    census.rows = {HerdrWorkspace{"w1", "~web", std::nullopt}};
    census.isComplete = true;
    census.sourceScope = HerdrWorkspaceRoster::localScope;
    machine.census = census;
    machine.socket = "/run/user/1000/herdr.sock";
    // Lands exactly on retryAt, which already allows the next try.
    machine.after(5);
    rosters.refreshWorkspaceLabelsIfNeeded(machine.clock);
    EXPECT_TRUE(rosters.workspaceFetch.inFlight);
    machine.settle();
    EXPECT_FALSE(rosters.workspaceFetch.inFlight);
    EXPECT_EQ(machine.settled, 2);
    EXPECT_EQ(machine.failedSettles, 1);
    EXPECT_EQ(machine.labelsLanded, 1);
    // Success puts the whole fetch state back to its defaults, so the retry time and backoff of
    // the earlier failure are gone.
    EXPECT_EQ(rosters.workspaceFetch, HerdrLabelFetch{});
    EXPECT_EQ(rosters.workspaceRoster.localLabel("w1"), std::optional<std::string>("~web"));
    EXPECT_EQ(rosters.workspaceRoster.localLabel(""), std::nullopt);

    // A failed answer keeps the labels in use.
    machine.census.reset();
    // The census just landed and the clock stands still, so it has to be made stale before a
    // refresh will ask again.
    rosters.invalidateWorkspaces();
    rosters.refreshWorkspaceLabelsIfNeeded(machine.clock);
    machine.settle();
    // A request that was sent and failed still reports its labels as landed, unlike the attempt
    // without a socket above, which left this count alone.
    EXPECT_EQ(machine.labelsLanded, 2);
    EXPECT_EQ(machine.failedSettles, 2);
    EXPECT_EQ(rosters.workspaceRoster.localLabel("w1"), std::optional<std::string>("~web"));
}

TEST(HerdrRosters, feedTheStoresLookupsAndRenames) {
    Machine machine;
    machine.tabList = std::vector<HerdrTab>{HerdrTab{"t1", "api", 1}};
    HerdrWorkspaceCensus census;
    census.rows = {HerdrWorkspace{"w1", "~web", std::nullopt}, HerdrWorkspace{"w2", "", std::nullopt}};
    census.isComplete = true;
    census.sourceScope = HerdrWorkspaceRoster::localScope;
    machine.census = census;
    HerdrRosters rosters(machine.host());
    HerdrTabs tabs = HerdrTabs::standIn();
    rosters.fill(tabs);
    HerdrWorkspaceFeed workspaces = rosters.workspaceFeed();

    // Two asks while one request runs share its answer.
    int answers = 0;
    // Each successful answer adds 1, so a total of 2 shows that both callers were called back with
    // true.
    workspaces.fetchLabels([&](bool ok) { answers += ok; });
    workspaces.fetchLabels([&](bool ok) { answers += ok; });
    rosters.refreshTabLabelsIfNeeded(machine.clock);
    machine.settle();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(machine.workspaceFetches, 1);
    // The revision counts censuses taken in, not callers: two asks, one census, revision 1.
    EXPECT_EQ(workspaces.revision(), 1u);
    EXPECT_EQ(*workspaces.sessionWorkspaceLabels(), (std::map<std::string, std::string>{{"a", "~web"}}));
    EXPECT_EQ(tabs.paneCount("t1"), std::optional<std::int64_t>(1));
    EXPECT_EQ(tabs.socketPath(), machine.socket);
    // The rename goes in through the store's side and is read back there, with no fetch between,
    // so both functions work on the same roster.
    tabs.noteTabRenamed("t1", "renamed");
    EXPECT_EQ(tabs.label("t1"), std::optional<std::string>("renamed"));

    // Without herdr the label fetch fails on the main thread, not inside the call.
    machine.socket.reset();
    bool answered = false;
    // The labels loaded earlier do not make this ask succeed. The callback sets the flag only when
    // given false, so the last check proves both that it ran and that it reported failure.
    workspaces.fetchLabels([&](bool ok) { answered = !ok; });
    EXPECT_FALSE(answered);
    machine.settle();
    EXPECT_TRUE(answered);
}
