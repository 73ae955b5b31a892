/*
 * Runs ProcessMonitors against an in-memory store, with no real process behind the pids. The
 * monitor hands its exit handler to the fake watch factory, and the test calls that handler to
 * play the end of a process. The session is then reset at once and listed as exiting until a
 * confirmation, shortened here to 20 ms, removes its card or has it watched again. The seams hold
 * the store's address, so a store must outlive its monitors and must not be copied.
 */
#include "Torvel/Liveness/ProcessMonitors.h"
#include "Torvel/Liveness/ProcessMonitorsSeams.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <set>

using namespace torvel;
using torvel::testing::runEventLoopFor;
using torvel::testing::runEventLoopUntil;

namespace {

// Reports nothing itself: exits reach the monitor through the handler kept in `exitHandlers`.
struct FakeSource : ProcessExitSource {
    bool sendSignal(int) override { return true; }
};

// A store of cards and a table of live processes; exits fire when the test says.
struct FakeStore {
    std::map<std::string, SessionSnapshot> cards;
    std::set<std::int32_t> livePids;
    // Keyed by the pid as text; a later watch on the same pid replaces the handler.
    std::map<std::string, std::function<void()>> exitHandlers;
    std::vector<std::string> resets;
    std::vector<std::pair<std::string, StatusRemovalReason>> removals;
    TimePoint clock = TimePoint(std::chrono::seconds(1'700'000'000));
    TorvelClock cardClock{[this] { return clock; }};
    ProcessMonitorsSeams seams;

    // Makes the card on first use and gives back the same one afterwards, so setting a field
    // through it keeps the others.
    SessionSnapshot& card(const std::string& id) { return cards.try_emplace(id, std::nullopt, cardClock).first->second; }

    FakeStore() {
        seams.sessionOf = [this](const std::string& id) -> const SessionSnapshot* {
            const auto found = cards.find(id);
            return found == cards.end() ? nullptr : &found->second;
        };
        seams.codexTerminalRule = [](const std::string&) { return false; };
        seams.resolvedIdentity = [this](const std::string& id) -> std::optional<ProcessIdentity> {
            const auto found = cards.find(id);
            if (found == cards.end() || !found->second.cliPid) return std::nullopt;
            return ProcessIdentity{*found->second.cliPid, found->second.cliStartTime};
        };
        // Goes through `card`, so storing an identity for a card that was erased would bring that
        // card back.
        seams.storeIdentity = [this](const ProcessIdentity& identity, const std::string& id) {
            card(id).cliPid = identity.pid;
            card(id).cliStartTime = identity.startTime;
        };
        seams.resetForExit = [this](const std::string& id) { resets.push_back(id); };
        // The reason is recorded first, so a test can still read it after the card is gone.
        seams.remove = [this](const std::string& id, StatusRemovalReason reason) {
            removals.emplace_back(id, reason);
            cards.erase(id);
        };
        seams.isLive = [this](const ProcessIdentity& identity) { return livePids.contains(identity.pid); };
        seams.parentOf = [](std::int32_t) { return std::optional<ProcessIdentity>(ProcessIdentity{1, std::nullopt}); };
        seams.exitWatchFactory = [this](const ProcessIdentity& process, std::function<void()> onExit) {
            exitHandlers[std::to_string(process.pid)] = std::move(onExit);
            return std::unique_ptr<ProcessExitSource>(new FakeSource());
        };
        seams.clock = [this] { return clock; };
    }

    // The pid leaves the live ones before the handler runs, so `isLive` already answers false
    // inside it. The handler is called from a copy, since a new watch may replace the map's entry
    // meanwhile. For a pid without a watch the lookup yields an empty function and nothing is
    // called.
    void exit(std::int32_t pid) {
        livePids.erase(pid);
        if (auto handler = exitHandlers[std::to_string(pid)]) handler();
    }
};

} // namespace

TEST(ProcessMonitors, removesTheCardFiveSecondsAfterItsProcessEndsUnlessItMovedOrStirred) {
    struct Case {
        const char* name;
        void (*meanwhile)(FakeStore&);
        bool removed;
    } cases[] = {
        {"nothing changes", [](FakeStore&) {}, true},
        {"the agent moved to a new process",
         [](FakeStore& store) {
             store.livePids.insert(200);
             store.card("s").cliPid = 200;
             store.card("s").cliStartTime.reset();
         },
         false},
        {"the pid answers again but the card shows no activity", [](FakeStore& store) { store.livePids.insert(100); }, true},
        {"the pid answers again and the card stirred",
         [](FakeStore& store) {
             store.livePids.insert(100);
             // One second past the store's clock, which stands still, makes this activity later
             // than the exit. The case above lacks it, and there a live pid alone does not save
             // the card.
             store.card("s").lastActivity = store.clock + std::chrono::seconds(1);
         },
         false},
        {"the card left meanwhile", [](FakeStore& store) { store.cards.erase("s"); }, false},
    };
    for (const Case& c : cases) {
        FakeStore store;
        ProcessMonitors monitors(store.seams);
        monitors.confirmationMilliseconds = 20;
        store.card("s");
        store.livePids.insert(100);
        // Pid 100 has to be live by now, or the exit would be handled inside this call, as the
        // next test shows.
        monitors.monitorProcess("s", {100, std::nullopt});
        ASSERT_TRUE(monitors.isMonitored("s"));
        store.exit(100);
        ASSERT_TRUE(runEventLoopUntil([&] { return monitors.exitingSessions().contains("s"); }, 5)) << c.name;
        EXPECT_EQ(store.resets, std::vector<std::string>{"s"}) << c.name;
        // Runs after the reset and before the confirmation, which is the gap in which a card can
        // still be kept.
        c.meanwhile(store);
        // Whatever it decides, the confirmation lets the session go from the exiting ones.
        ASSERT_TRUE(runEventLoopUntil([&] { return !monitors.exitingSessions().contains("s"); }, 5)) << c.name;
        EXPECT_EQ(!store.removals.empty(), c.removed) << c.name;
        if (c.removed) {
            EXPECT_EQ(store.removals.front().second, StatusRemovalReason::sessionDied) << c.name;
        }
        // An erased card leaves nothing to watch, so that case ends without this check.
        if (!c.removed && store.cards.contains("s")) {
            EXPECT_TRUE(monitors.isMonitored("s")) << c.name << ": watched again";
        }
    }
}

TEST(ProcessMonitors, handlesOneExitOnceAndAnExitBeforeTheWatchAtOnce) {
    FakeStore store;
    ProcessMonitors monitors(store.seams);
    monitors.confirmationMilliseconds = 20;
    store.card("s");
    // Pid 100 was not entered among the live ones, so this call itself finds the exit and resets
    // the session.
    monitors.monitorProcess("s", {100, std::nullopt});
    EXPECT_EQ(store.resets, std::vector<std::string>{"s"}) << "already gone when watched";
    monitors.handleProcessExit("s", {100, std::nullopt});
    EXPECT_EQ(store.resets.size(), 1u) << "the heartbeat's report of the same exit changes nothing";
    EXPECT_TRUE(runEventLoopUntil([&] { return !store.removals.empty(); }, 5));
    EXPECT_EQ(store.removals.size(), 1u);
}

TEST(ProcessMonitors, aCancelledConfirmationDoesNothing) {
    FakeStore store;
    auto monitors = std::make_unique<ProcessMonitors>(store.seams);
    monitors->confirmationMilliseconds = 20;
    store.card("s");
    monitors->monitorProcess("s", {100, std::nullopt});
    monitors->stopAll();
    // 100 ms is five times the confirmation delay, so a confirmation that survived stopAll would
    // have removed the card by now.
    runEventLoopFor(0.1);
    EXPECT_TRUE(store.removals.empty());
    monitors->monitorProcess("s", {100, std::nullopt});
    // Destroying the monitor must drop a waiting confirmation just as stopAll does; the store
    // outlives it, so a late removal would still be seen.
    monitors.reset();
    runEventLoopFor(0.1);
    EXPECT_TRUE(store.removals.empty());
}
