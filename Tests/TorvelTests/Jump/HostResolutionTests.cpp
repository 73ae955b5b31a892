/*
 * Checks how the window around a herdr client is found and brought to the front. Clients are
 * picked from a process list, their parents are followed up to a process that owns a window, and
 * that process is activated until its window is seen or the attempt is given up. The search
 * functions get hand-written process and window lists; raiseHerdrHost gets them through
 * RaiseFacts, together with a RecordingDesktop and a clock that moves only when the code sleeps.
 * Only the last test reads real processes.
 */
#include "Torvel/Jump/HostResolution.h"

#include "Support/RecordingDesktop.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <unistd.h>

using namespace torvel;
using torvel::HostResolution::ProcessEntry;
using torvel::testing::RecordingDesktop;

namespace {

ProcessEntry entry(std::int32_t pid, std::int32_t parent, std::string path, double start = 0) {
    return ProcessEntry{pid, parent, std::move(path), start};
}

DesktopWindow window(std::uint32_t id, std::int32_t pid, bool hidden = false) {
    DesktopWindow made;
    made.id = id;
    made.pid = pid;
    made.windowClass = "XTerm";
    made.hidden = hidden;
    return made;
}

// A clock that moves only when the raise sleeps.
struct ManualTime {
    std::chrono::steady_clock::time_point now{};
    double slept = 0;
};

// The now and sleep callbacks share one ManualTime with the test, so a wait loop reaches its
// deadline without real waiting and the test can read the total slept.
HostResolution::RaiseFacts facts(std::shared_ptr<Desktop> desktop, std::vector<ProcessEntry> snapshot,
                                 std::shared_ptr<ManualTime> time) {
    HostResolution::RaiseFacts made;
    made.desktop = std::move(desktop);
    made.snapshot = [snapshot] { return snapshot; };
    made.now = [time] { return time->now; };
    made.sleep = [time](double seconds) {
        time->slept += seconds;
        // The cast is needed because a duration in double seconds does not convert implicitly to
        // the clock's integer ticks.
        time->now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    };
    return made;
}

} // namespace

TEST(HostResolution, findsHerdrClientsInStartOrder) {
    const std::vector<ProcessEntry> snapshot{
        entry(40, 1, "/usr/bin/herdr", 10.5),          // the detached server
        entry(52, 30, "/home/u/.local/bin/herdr", 12.25),
        entry(51, 30, "/usr/bin/herdr", 12.25),
        entry(50, 30, "/usr/bin/herdr", 12.75),
        entry(60, 30, "/usr/bin/herdr-helper", 1),
    };
    // With true, pid 40, whose parent is 1, is left out. 51 and 52 started at the same time and
    // are ordered by pid, although 52 is listed first; 50 started later and comes last. The helper
    // is no client, although its name begins the same way.
    EXPECT_EQ(HostResolution::herdrClientPIDs(snapshot, true), (std::vector<std::int32_t>{51, 52, 50}));
    EXPECT_EQ(HostResolution::herdrClientPIDs(snapshot, false), (std::vector<std::int32_t>{40, 51, 52, 50}));
}

TEST(HostResolution, putsTheAgentFirstOnlyWhenItMayLeadToTheHost) {
    const std::vector<std::int32_t> clients{51, 52};
    EXPECT_EQ(HostResolution::hostWalkCandidates(clients, 9, false), (std::vector<std::int32_t>{9, 51, 52}));
    EXPECT_EQ(HostResolution::hostWalkCandidates(clients, 9, true), clients);
    // 52 is already a client, so it is neither repeated nor moved to the front.
    EXPECT_EQ(HostResolution::hostWalkCandidates(clients, 52, false), clients);
    // Pid 1 is no useful start for a walk to a host, so it is dropped like a missing agent.
    EXPECT_EQ(HostResolution::hostWalkCandidates(clients, 1, false), clients);
    EXPECT_EQ(HostResolution::hostWalkCandidates(clients, std::nullopt, false), clients);
}

TEST(HostResolution, guiApplicationIsTheOneNearestWindowOwner) {
    // Two chains: 51, 30, 20, 10, 1 and 52, 31, 21, 1. They share only pid 1, so their owners 20
    // and 21 stand for two separate terminals.
    std::map<std::int32_t, std::int32_t> parents{{51, 30}, {30, 20}, {20, 10}, {10, 1}, {52, 31}, {31, 21}, {21, 1}};
    // Builds the long chain: 1000 leads by single steps to 1040 and from there to 10, which is 41
    // steps away and so beyond the limit.
    for (std::int32_t pid = 1000; pid < 1040; ++pid) parents[pid] = pid + 1;
    parents[1040] = 10;
    const auto parentOf = [&parents](std::int32_t pid) -> std::optional<std::int32_t> {
        const auto found = parents.find(pid);
        if (found == parents.end()) return std::nullopt;
        return found->second;
    };
    // The nearest of two owners on one chain.
    EXPECT_EQ(HostResolution::guiApplication({51}, {20, 10}, parentOf), std::optional<std::int32_t>(20));
    // Two clients leading to two different terminals: ambiguous.
    EXPECT_EQ(HostResolution::guiApplication({51, 52}, {20, 21}, parentOf), std::nullopt);
    // Two clients in one terminal.
    EXPECT_EQ(HostResolution::guiApplication({51, 51}, {20}, parentOf), std::optional<std::int32_t>(20));
    // A chain longer than 32 processes stops before its owner.
    EXPECT_EQ(HostResolution::guiApplication({1000}, {10}, parentOf), std::nullopt);
    EXPECT_EQ(HostResolution::guiApplication({51}, {}, parentOf), std::nullopt);
}

TEST(HostResolution, windowVisibilityOfAProcess) {
    using HostResolution::WindowVisibility;
    // One shown window is enough for onScreen, and the last two cases swap the order to prove that
    // the position in the list does not matter. A process whose windows are all hidden is
    // offScreen, which is different from having none.
    const std::vector<std::pair<std::vector<DesktopWindow>, WindowVisibility>> cases{
        {{}, WindowVisibility::noWindows},
        {{window(1, 9)}, WindowVisibility::noWindows},   // another process's window
        {{window(1, 7, true)}, WindowVisibility::offScreen},
        {{window(1, 7, true), window(2, 7)}, WindowVisibility::onScreen},
        {{window(2, 7), window(1, 7, true)}, WindowVisibility::onScreen},   // a minimised one on top
    };
    for (const auto& [windows, expected] : cases)
        EXPECT_EQ(HostResolution::windowVisibility(7, windows), expected) << windows.size();
}

TEST(HostResolution, raiseWaitsForTheHostAndNamesEveryWayOfFailing) {
    torvel::testing::TemporarySettings settings;
    // The walk goes from the client 51 over the shell 30 to 20, the process that owns window 7 in
    // the cases below.
    const std::vector<ProcessEntry> snapshot{entry(51, 30, "/usr/bin/herdr", 1), entry(30, 20, "/bin/bash"),
                                             entry(20, 1, "/usr/bin/xterm")};
    struct Case {
        const char* name;
        std::vector<DesktopWindow> windows;
        int ignored;   // activation requests the window manager drops
        JumpOutcome expected;
        std::size_t activations;
    };
    // With one dropped request the second one succeeds; with two dropped there is no third, and
    // the jump fails. A hidden window fails after a single request, because the host is already in
    // front and asking again is not tried.
    const std::vector<Case> cases{
        {"raised at once", {window(7, 20)}, 0, JumpOutcome::succeeded("herdr"), 1},
        {"raised after a second request", {window(7, 20)}, 1, JumpOutcome::succeeded("herdr"), 2},
        {"never in front", {window(7, 20)}, 2,
         JumpOutcome::failed(JumpFailure::spaceSwitchBlocked(true)), 2},
        {"in front but its window stays hidden", {window(7, 20, true)}, 0,
         JumpOutcome::failed(JumpFailure::spaceSwitchBlocked(true)), 1},
        {"no window around the client", {window(8, 99)}, 0,
         JumpOutcome::failed(JumpFailure::noForegroundClient()), 0},
    };
    for (const Case& c : cases) {
        auto desktop = std::make_shared<RecordingDesktop>(c.windows);
        desktop->ignoredActivations = c.ignored;
        auto time = std::make_shared<ManualTime>();
        const JumpOutcome outcome = HostResolution::raiseHerdrHost(true, std::nullopt, facts(desktop, snapshot, time));
        EXPECT_EQ(outcome, c.expected) << c.name;
        EXPECT_EQ(desktop->activations().size(), c.activations) << c.name;
        // All waiting together stays within one second of the manual clock, failures included; the
        // tiny margin covers rounding in the sum.
        EXPECT_LE(time->slept, 1.0 + 1e-9) << c.name;
    }
}

TEST(HostResolution, withoutAWindowSystemHerdrsFocusIsTheWholeJump) {
    // The second argument, false, makes a desktop without a window system. The process list is
    // empty as well, yet the jump succeeds, so no host is looked for in this case.
    auto desktop = std::make_shared<RecordingDesktop>(std::vector<DesktopWindow>{}, false);
    const JumpOutcome outcome =
        HostResolution::raiseHerdrHost(true, std::nullopt, facts(desktop, {}, std::make_shared<ManualTime>()));
    EXPECT_EQ(outcome, JumpOutcome::succeeded("herdr"));
}

TEST(HostResolution, readsTheSwitchSettingAsTrueUnlessTurnedOff) {
    torvel::testing::TemporarySettings settings;
    EXPECT_TRUE(HostResolution::spacesSwitchOnActivateEnabled());
    // The number 0 turns the setting off, but the text "off" below does not and still reads as
    // true.
    SettingsStore::defaults()->set(0, "AppleSpacesSwitchOnActivate");
    EXPECT_FALSE(HostResolution::spacesSwitchOnActivateEnabled());
    SettingsStore::defaults()->set("off", "AppleSpacesSwitchOnActivate");
    EXPECT_TRUE(HostResolution::spacesSwitchOnActivateEnabled());
}

TEST(HostResolution, processReadersAnswerForRealProcesses) {
    EXPECT_EQ(HostResolution::liveParentPID(::getpid()), std::optional<std::int32_t>(::getppid()));
    EXPECT_EQ(HostResolution::liveParentPID(0), std::nullopt);
    // A prefix that matches no process gives an empty list, while the call without a prefix lists
    // all processes, this test's own among them.
    EXPECT_TRUE(HostResolution::processSnapshot("a-prefix-longer-than-fifteen").empty());
    const auto all = HostResolution::processSnapshot();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const ProcessEntry& e) { return e.pid == ::getpid(); }));
}
