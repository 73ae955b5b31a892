#include "Torvel/Herdr/HerdrRosters.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint kStart = TimePoint(std::chrono::seconds(1'700'000'000));

// herdr answers from the case's lists; pool work and main-thread work wait in queues until run.
struct Machine {
    TimePoint clock = kStart;
    std::map<std::string, SessionSnapshot> sessions;
    std::optional<std::string> socket = "/run/user/1000/herdr.sock";
    std::optional<std::vector<HerdrTab>> tabList;
    std::optional<HerdrWorkspaceCensus> census;
    int tabFetches = 0, workspaceFetches = 0, tabsChanged = 0;
    std::vector<std::function<void()>> pool, main;

    HerdrRostersHost host() {
        HerdrRostersHost made;
        made.sessions = [this]() -> const std::map<std::string, SessionSnapshot>& { return sessions; };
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
        made.tabsChanged = [this] { ++tabsChanged; };
        made.now = [this] { return clock; };
        return made;
    }
    void settle() {
        while (!pool.empty() || !main.empty()) {
            auto& queue = pool.empty() ? main : pool;
            auto work = std::move(queue);
            queue.clear();
            for (auto& step : work) step();
        }
    }
    void after(double seconds) { clock = addingSeconds(clock, seconds); }
};

SessionSnapshot cardInWorkspace(std::string workspace) {
    SessionSnapshot card(kStart, TorvelClock([] { return kStart; }));
    card.capturedEnvironment = {{"HERDR_WORKSPACE_ID", std::move(workspace)}};
    return card;
}

} // namespace

TEST(HerdrRosters, fetchesEachListOnceAMinuteOneAtATimeAndWaitsAfterAFailure) {
    Machine machine;
    machine.tabList = std::vector<HerdrTab>{HerdrTab{"t1", "api", 2}};
    HerdrRosters rosters(machine.host());
    rosters.refreshIfStale();
    rosters.refreshIfStale();   // in flight: no second fetch
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 1);
    EXPECT_EQ(machine.tabsChanged, 1);
    EXPECT_EQ(rosters.tabs.label("t1"), std::optional<std::string>("api"));

    machine.after(59);
    rosters.refreshIfStale();
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 1);
    machine.after(1);
    machine.tabList.reset();
    rosters.refreshIfStale();
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 2);
    // A failed fetch keeps the last list and waits half a minute.
    EXPECT_EQ(rosters.tabs.label("t1"), std::optional<std::string>("api"));
    machine.after(29);
    rosters.refreshIfStale();
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 2);
    machine.after(1);
    rosters.refreshIfStale();
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 3);
}

TEST(HerdrRosters, feedTheStoresLookupsAndRenames) {
    Machine machine;
    machine.tabList = std::vector<HerdrTab>{HerdrTab{"t1", "api", 1}};
    HerdrWorkspaceCensus census;
    census.rows = {HerdrWorkspace{"w1", "~web", std::nullopt}, HerdrWorkspace{"w2", "", std::nullopt}};
    census.isComplete = true;
    census.sourceScope = HerdrWorkspaceRoster::localScope;
    machine.census = census;
    machine.sessions = {{"a", cardInWorkspace("w1")}, {"b", cardInWorkspace("w2")}, {"c", cardInWorkspace("w9")}};
    HerdrRosters rosters(machine.host());
    HerdrTabs tabs = HerdrTabs::standIn();
    rosters.fill(tabs);
    HerdrWorkspaceFeed workspaces = rosters.workspaceFeed();

    bool fetched = false;
    workspaces.fetchLabels([&](bool ok) { fetched = ok; });
    rosters.refreshIfStale();
    machine.settle();
    EXPECT_TRUE(fetched);
    EXPECT_EQ(machine.workspaceFetches, 1);
    EXPECT_EQ(workspaces.revision(), 1u);
    EXPECT_EQ(workspaces.sessionWorkspaceLabels(), (std::map<std::string, std::string>{{"a", "~web"}}));
    EXPECT_EQ(tabs.paneCount("t1"), std::optional<std::int64_t>(1));
    EXPECT_EQ(tabs.socketPath(), machine.socket);

    tabs.noteTabRenamed("t1", "renamed");
    EXPECT_EQ(tabs.label("t1"), std::optional<std::string>("renamed"));
    // A tab the roster does not hold makes the next refresh fetch the list again.
    tabs.noteTabRenamed("t7", "new");
    rosters.refreshIfStale();
    machine.settle();
    EXPECT_EQ(machine.tabFetches, 2);

    // Without herdr the label fetch fails on the main thread, not inside the call.
    machine.socket.reset();
    bool answered = false;
    workspaces.fetchLabels([&](bool ok) { answered = !ok; });
    EXPECT_FALSE(answered);
    machine.settle();
    EXPECT_TRUE(answered);
}
