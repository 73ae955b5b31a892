/*
 * Checks how the store drops finished background tasks, removes or retires cards whose app or
 * process has gone, signals orphaned agents, stands in for missing turn ends, picks the idle
 * reason and times out idle cards. Most tests walk a table of cases: a case gets its own
 * AppStateTestStore, one card shaped field by field, and lambdas in livenessPieces() that replace
 * what the machine would answer. A pass or a single sweep then runs, and the result is read back
 * from sessionMap(). Processes are real shells, entries in a made-up /proc folder, or the test's
 * own process. The replacements go in before a process is monitored or a pass runs.
 */
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/ProcessEnd.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; it is passed on so that the spawned shell inherits
// the test's environment.
extern char** environ;

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// The heartbeat's three liveness passes with nothing of the tick between them.
void runLivenessPasses(StoreCore& store) {
    store.liveness().runWatchedProcessPasses();
    store.liveness().runUnwatchedProcessPasses();
    store.liveness().runIdleSweeps();
}

// A shell standing for an agent's process; killed with its whole group and reaped when it goes.
class Shell {
public:
    // Process group 0 in the spawn attributes makes the child lead a new group whose id is its own
    // pid. The destructor depends on this when it signals the group by that number.
    explicit Shell(const std::string& script) {
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        ::posix_spawnattr_setpgroup(&attributes, 0);
        // The argument array takes writable char pointers, so the strings are local copies that
        // must live until the spawn call returns.
        std::string shell = "/bin/sh", flag = "-c", text = script;
        char* argv[] = {shell.data(), flag.data(), text.data(), nullptr};
        // posix_spawn returns the error number and may leave the pid unspecified, so a failure is
        // turned into -1, the value the destructor and the tests' ASSERT_GT checks look for.
        if (::posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv, environ) != 0) pid = -1;
        ::posix_spawnattr_destroy(&attributes);
    }
    // The negative pid signals the whole group, so a sleeper started by the shell dies too, while
    // waitpid reaps the shell itself. The guard matters: with pid 0 the kill would reach the
    // test's own group, and with -1 it would aim at process 1.
    ~Shell() {
        if (pid <= 0) return;
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // A copy would kill and reap the same pid a second time, when the number may already belong to
    // another process.
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Whether the shell has started a child yet.
    bool hasChild() const {
        // Linux lists a thread's direct children here, and a process's first thread has the pid as
        // its id. An empty or missing file makes the extraction fail, which reads as no child yet.
        std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
        std::string first;
        return static_cast<bool>(children >> first);
    }

    pid_t pid = -1;
};

// A /proc of made-up processes with their executables; every one answers the null signal.
class FakeProc {
public:
    // Process start times in /proc count from boot, so a fixed boot time lets a test know the
    // exact wall-clock start of each made-up process.
    static constexpr std::int64_t bootTime = 1700000000;

    FakeProc() { folder.write("stat", "cpu 1 2 3\nbtime " + std::to_string(bootTime) + "\n"); }

    // A running process started `startSecond` seconds after boot; no executable when `exe` is empty.
    ProcessIdentity add(int pid, const std::string& exe, std::int64_t startSecond = 100) {
        // The stat file holds the start in clock ticks. At 100 ticks a second, the default start
        // of 100 s is written as 10000 and stands for 1700000100 in wall-clock seconds.
        const long long ticks = startSecond * ::sysconf(_SC_CLK_TCK);
        // Field positions matter: the start ticks must be the 22nd field, counting the pid and the
        // name in brackets as the first two. The fourth field gives 1 as the parent, as for a
        // process whose own parent has ended.
        folder.write(std::to_string(pid) + "/stat", std::to_string(pid) + " (p) S 1 " + std::to_string(pid) + " " +
                                                         std::to_string(pid) + " 0 -1 0 0 0 0 0 1 2 0 0 20 0 1 0 " +
                                                         std::to_string(ticks) + " 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 17 1 0 0 0 0 0\n");
        // The link's target need not exist, since reading the link yields just its text. With an
        // empty `exe` there is no link at all, so the executable cannot be read.
        if (!exe.empty()) std::filesystem::create_symlink(exe, std::filesystem::path(folder.path()) / std::to_string(pid) / "exe");
        live.insert(pid);
        // The identity carries the same start time the stat file encodes, so a lookup by pid and a
        // comparison of start times agree.
        return {pid, TimePoint(std::chrono::seconds(bootTime + startSecond))};
    }

    // The signal probe captures this object, so the FakeProc must outlive the returned value. It
    // answers 0 for an added pid and ESRCH, no such process, for the rest.
    ProcessLiveness liveness() {
        return ProcessLiveness(ProcessReader(folder.path()),
                               [this](std::int32_t pid) { return live.contains(pid) ? 0 : ESRCH; });
    }

    torvel::testing::TemporaryFolder folder{"skerrow-heartbeat-proc"};
    std::set<int> live;
};

// A watch that records the signals sent through it.
struct RecordingWatch : ProcessExitSource {
    // The list is shared with the test, which can still read it after the store has destroyed the
    // watch.
    explicit RecordingWatch(std::shared_ptr<std::vector<int>> sent) : sent(std::move(sent)) {}
    // Reports success without signalling anything, so a made-up pid that happens to exist on the
    // machine is left alone.
    bool sendSignal(int signal) override {
        sent->push_back(signal);
        return true;
    }
    std::shared_ptr<std::vector<int>> sent;
};

// Watches made by this factory append to one list, in the order of the signals. The exit callback
// is dropped, so these watches never report an exit by themselves.
void watchWithRecorder(StoreCore& store, std::shared_ptr<std::vector<int>> sent) {
    store.livenessPieces().seams.exitWatchFactory = [sent](const ProcessIdentity&, std::function<void()>) {
        return std::unique_ptr<ProcessExitSource>(new RecordingWatch(sent));
    };
}

} // namespace

TEST(BackgroundShells, aTaskIsMarkedDeadOnlyWhenNoProcessIsLeftUnderTheAgent) {
    // `; true` keeps the shell from replacing itself with the sleeper, so the sleeper is its child.
    const Shell withShell("sleep 600; true");
    // `exec` replaces the shell with the sleeper, which leaves a living agent process with no
    // child.
    const Shell alone("exec sleep 600");
    ASSERT_GT(withShell.pid, 0);
    ASSERT_GT(alone.pid, 0);
    // The spawn returns before the shell has started its sleeper. Without this wait the agent
    // could still look childless and lose its task in the third case.
    ASSERT_TRUE(torvel::testing::runEventLoopUntil([&] { return withShell.hasChild(); }, 10));

    struct Case {
        const char* name;
        pid_t agent;
        double startedSecondsAgo;
        bool remote;
        bool kept;
    } cases[] = {
        {"nothing left under the agent, 10 s on", alone.pid, 10, false, false},
        {"nothing left, but only 9 s on", alone.pid, 9, false, true},
        {"a shell still runs under the agent", withShell.pid, 60, false, true},
        {"a remote card's agent is not on this machine", alone.pid, 60, true, true},
        {"no agent process known", 0, 60, false, true},
    };
    for (const Case& test : cases) {
        AppStateTestStore fixture;
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = "claude";
        // A zero leaves the card's pid unset, so the last case tests an unknown agent and not a
        // pid of 0.
        if (test.agent > 0) card.cliPid = test.agent;
        if (test.remote) card.remoteHostId = "host";
        card.backgroundTasks.emplace_back("toolu_1", "npm run dev", addingSeconds(fixture.now, -test.startedSecondsAgo),
                                          false, false, false);
        runLivenessPasses(*fixture.store);
        // Looking the card up also requires it to survive: a finished task leaves the list, but
        // its card stays. The limit is inclusive, as the task goes at 10 s and stays at 9 s.
        EXPECT_EQ(fixture.store->sessionMap().at("s1").backgroundTasks.size(), test.kept ? 1u : 0u) << test.name;
    }
}

TEST(NativeAppSweep, aDesktopAppCardGoesOnlyWhenItsAppIsKnownToHaveQuit) {
    const std::string app(CodexTerminalRule::codexAppBundleId);
    // `known({})` and `unavailable()` are different answers: an empty known set proves that the
    // app has quit, while an unavailable one proves nothing and the card stays.
    struct Case {
        const char* name;
        RunningApplications running;
        bool remote;
        bool archived;
        bool quitRuleKeeps;
        bool kept;
    } cases[] = {
        {"the app is known to have quit", RunningApplications::known({"org.other"}), false, false, false, false},
        {"the app runs", RunningApplications::known({app}), false, false, false, true},
        {"which apps run is not known here", RunningApplications::unavailable(), false, false, false, true},
        {"a remote card's app is on another machine", RunningApplications::known({}), true, false, false, true},
        {"an archived card waits for its retention", RunningApplications::known({}), false, true, false, true},
        {"the app's quit rule keeps it, retired", RunningApplications::known({}), false, false, true, true},
    };
    for (const Case& test : cases) {
        AppStateTestStore fixture;
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = "codex";
        card.termBundleId = app;
        // Gives the retirement something to clear, which the last case checks.
        card.cliPid = 999999;
        card.archived = test.archived;
        if (test.remote) card.remoteHostId = "host";
        // If the card were not in native app mode, the cases that expect it to stay could pass
        // without testing the sweep's rules.
        ASSERT_TRUE(card.isNativeAppMode());
        StoreLiveness& live = fixture.store->livenessPieces();
        live.runningApplications = [&] { return test.running; };
        std::vector<std::string> rested;
        live.chatGPTAppQuitKeepsCard = [&](const std::string&) { return test.quitRuleKeeps; };
        live.restChatGPTAppCardPastItsQuit = [&](const std::string& id) { rested.push_back(id); };
        // Run alone, so no process pass can act on the card's pid first.
        fixture.store->liveness().sweepNativeAppCards();
        EXPECT_EQ(fixture.store->sessionMap().contains("s1"), test.kept) << test.name;
        if (test.quitRuleKeeps) {
            // Comparing the whole list also proves that the card was rested exactly once.
            EXPECT_EQ(rested, std::vector<std::string>{"s1"}) << test.name;
            EXPECT_FALSE(fixture.store->sessionMap().at("s1").cliPid) << "its process tracking is retired";
        }
    }
}

TEST(NativeAppSweep, theRunningSetOverrideStandsForTheMachinesOwn) {
    AppStateTestStore fixture;
    SessionSnapshot& card = fixture.addCard("s1");
    card.source = "codex";
    card.termBundleId = std::string(CodexTerminalRule::codexAppBundleId);
    // An optional holding an empty set is an answer, unlike one holding nothing, which leaves the
    // running apps unknown.
    fixture.store->livenessPieces().runningBundleIdsOverride = std::set<std::string>{};
    fixture.store->liveness().sweepNativeAppCards();
    EXPECT_FALSE(fixture.store->sessionMap().contains("s1")) << "an empty override says the app has quit";
}

TEST(OrphanSweep, signalsOnlyTheAgentsOwnProcessThroughItsWatchAndKeepsCardsTheUserKept) {
    // Being signalled and being kept are separate outcomes: a parked card or one with a reminder
    // stays although its process is told to end. Where the executable is unreadable or not the
    // agent's, no signal goes out and the card stays.
    struct Case {
        const char* name;
        std::string source;
        std::string exe;
        bool parked;
        bool reminded;
        bool signalled;
        bool kept;
    } cases[] = {
        {"Claude Code handed to the system", "claude", "/usr/local/bin/claude", false, false, true, false},
        {"parked: signalled, kept", "claude", "/usr/local/bin/claude", true, false, true, true},
        {"a reminder: signalled, kept", "claude", "/usr/local/bin/claude", false, true, true, true},
        {"an executable that is not the agent's", "claude", "/usr/bin/vim", false, false, false, true},
        {"an unreadable executable", "claude", "", false, false, false, true},
        {"a Codex card is never an orphan", "codex", "/usr/local/bin/codex", false, false, false, true},
    };
    for (const Case& test : cases) {
        // The fake table outlives the store that reads it.
        FakeProc proc;
        const ProcessLiveness processes = proc.liveness();
        AppStateTestStore fixture;
        const ProcessIdentity agent = proc.add(4242, test.exe);
        StoreLiveness& live = fixture.store->livenessPieces();
        live.processes = &processes;
        const auto sent = std::make_shared<std::vector<int>>();
        watchWithRecorder(*fixture.store, sent);
        // The same answer for every process leaves the source, the executable and the card's flags
        // to decide each case.
        live.orphanProbeOverride = [](const ProcessIdentity&, std::optional<std::int32_t>) {
            return ProcessProbeAnswer{true, true};
        };
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = test.source;
        card.status = AgentActivity::working;
        card.parked = test.parked;
        // An hour ahead, so the reminder is still pending when the passes run.
        if (test.reminded) card.reminderDueAt = addingSeconds(fixture.now, 3600);
        // A Codex terminal card is never watched at all; the others are watched as a hook would.
        if (test.source != "codex") {
            live.processMonitors.monitorProcess("s1", agent);
            ASSERT_TRUE(live.processMonitors.isMonitored("s1")) << test.name;
        }
        runLivenessPasses(*fixture.store);
        // The full list is compared, so a second SIGTERM would fail the case as surely as a
        // missing one.
        EXPECT_EQ(*sent, test.signalled ? std::vector<int>{SIGTERM} : std::vector<int>{}) << test.name;
        EXPECT_EQ(fixture.store->sessionMap().contains("s1"), test.kept) << test.name;
    }
}

TEST(ProcessTracking, aDeadCodexAppCardKeptPastTheAppsQuitIsRetiredAndOtherwiseExits) {
    // The keep rule below says yes in each case, so the running set alone decides. An unknown set
    // is treated like a running app: the card is not retired and its dead process goes the
    // ordinary way of an exit.
    struct Case {
        const char* name;
        std::optional<std::set<std::string>> running;
        bool retired;
    } cases[] = {
        {"the Codex app is known to have quit", std::set<std::string>{}, true},
        {"the Codex app runs", std::set<std::string>{std::string(CodexTerminalRule::codexAppBundleId)}, false},
        {"nothing is known of the running apps", std::nullopt, false},
    };
    for (const Case& test : cases) {
        FakeProc proc;
        const ProcessLiveness processes = proc.liveness();  // no process at all: the card's is dead
        AppStateTestStore fixture;
        StoreLiveness& live = fixture.store->livenessPieces();
        live.processes = &processes;
        live.runningBundleIdsOverride = test.running;
        live.chatGPTAppQuitKeepsCard = [](const std::string&) { return true; };
        int rests = 0;
        live.restChatGPTAppCardPastItsQuit = [&](const std::string&) { ++rests; };
        SessionSnapshot& card = fixture.addCard("s1");
        card.source = "codex";
        card.termBundleId = std::string(CodexTerminalRule::codexAppBundleId);
        card.status = AgentActivity::working;
        card.cliPid = 4242;
        // The pid and start time together identify the process, and retirement has to clear both.
        card.cliStartTime = addingSeconds(fixture.now, -60);
        runLivenessPasses(*fixture.store);
        // The card is still there in the unretired cases too, because its session is listed as
        // exiting and has not been removed yet.
        ASSERT_TRUE(fixture.store->sessionMap().contains("s1")) << test.name;
        const SessionSnapshot& after = fixture.store->sessionMap().at("s1");
        // The desktop-app sweep meets the same card after the process pass and rests it again.
        EXPECT_EQ(rests > 0, test.retired) << test.name;
        EXPECT_EQ(!after.cliPid && !after.cliStartTime, test.retired) << test.name;
        EXPECT_EQ(live.processMonitors.exitingSessions().contains("s1"), !test.retired) << test.name;
    }

    AppStateTestStore fixture;
    fixture.addCard("s1");
    const std::uint64_t revision = fixture.store->cardRevision("s1");
    // This card never had a pid or start time. An unchanged revision shows that the call returns
    // without marking the card as changed.
    fixture.store->heartbeat().retireProcessTracking("s1");
    EXPECT_EQ(fixture.store->cardRevision("s1"), revision) << "nothing to retire: the card is not touched";
}

TEST(NativeAppTurnEnds, aQuietAppCardGetsAStandInTurnEndAndAnInterruptedCodexTurnEndsIt) {
    AppStateTestStore fixture;
    StoreLiveness& live = fixture.store->livenessPieces();
    watchWithRecorder(*fixture.store, std::make_shared<std::vector<int>>());
    // The test's own process is certain to be alive for the whole test, and the recording watches
    // keep any signal from reaching it.
    const ProcessIdentity self = ProcessLiveness::system().liveIdentity(::getpid()).value();
    const auto appCard = [&](const std::string& id, const std::string& source, const std::string& bundle) {
        SessionSnapshot& card = fixture.addCard(id);
        card.source = source;
        card.termBundleId = bundle;
        card.status = AgentActivity::working;
        card.lastActivity = addingSeconds(fixture.now, -40);
        live.processMonitors.monitorProcess(id, self);
    };
    appCard("marked", "qoder", "com.qoder.ide");
    appCard("silent", "codebuddy", "com.tencent.codebuddy");
    appCard("interrupted", "codex", std::string(CodexTerminalRule::codexAppBundleId));
    // The three cards are equally quiet; what differs is the evidence. "silent" has no finished
    // turn on record, while the others report one at their last activity.
    live.nativeAppFinishedTurn = [](const std::string& id, const SessionSnapshot& card) -> std::optional<TimePoint> {
        if (id == "silent") return std::nullopt;
        return card.lastActivity;
    };
    // The end is placed at the card's last activity, so it is not older than the turn it closes.
    live.codexLatestTurnEnd = [](const std::string&, const SessionSnapshot& card) -> std::optional<CodexTurnEnd> {
        return CodexTurnEnd{card.lastActivity, true};
    };
    fixture.store->heartbeat().sweepNativeAppTurnEnds();
    const StoreCore::Sessions& cards = fixture.store->sessionMap();
    for (const char* id : {"marked", "silent"}) {
        EXPECT_EQ(cards.at(id).witnessStatus, std::optional<std::string>("idle")) << id;
        EXPECT_TRUE(cards.at(id).witnessIsStandIn) << id;
    }
    EXPECT_TRUE(cards.at("marked").witnessMarkerBacked) << "its transcript shows the finished turn";
    EXPECT_FALSE(cards.at("silent").witnessMarkerBacked) << "only its silence says so";
    EXPECT_FALSE(cards.at("interrupted").witnessStatus) << "an interrupted Codex turn ends the turn instead";
    // Here the card's own status changes, whereas the other two are given a witness status.
    EXPECT_NE(cards.at("interrupted").status, AgentActivity::working);
}

TEST(ClaudeDesktopPresence, theIdleReasonFollowsTheAppAndItsSwitches) {
    const std::string claudeApp = "com.anthropic.claudefordesktop";
    // Cowork alone decides the reason while the app runs: with it off the app counts as not
    // watched even though chats are on, and with it on the reason is nothingRunning although chats
    // are off.
    struct Case {
        const char* name;
        std::optional<std::set<std::string>> running;
        bool coworkOn;
        bool chatsOn;
        IdlePanelReason reason;
    } cases[] = {
        {"the running apps are not known here", std::nullopt, false, false, IdlePanelReason::nothingRunning},
        {"the app is not running", std::set<std::string>{}, false, false, IdlePanelReason::nothingRunning},
        {"running, Cowork off", std::set<std::string>{claudeApp}, false, true, IdlePanelReason::claudeAppNotWatched},
        {"running, Cowork on", std::set<std::string>{claudeApp}, true, false, IdlePanelReason::nothingRunning},
    };
    for (const Case& test : cases) {
        AppStateTestStore fixture;
        // Both switches are written for every case, so no case leans on a default.
        SettingsStore::defaults()->set(test.coworkOn, std::string(ConfigInstaller::enabledKeyPrefix) + "cowork");
        SettingsStore::defaults()->set(test.chatsOn, std::string(ConfigInstaller::enabledKeyPrefix) + "claudechat");
        fixture.store->livenessPieces().runningBundleIdsOverride = test.running;
        fixture.store->heartbeat().refreshClaudeDesktopPresence();
        EXPECT_EQ(fixture.store->idlePanelReason(), test.reason) << test.name;
        // An unknown set counts as not running; the first operand also keeps the empty optional
        // from being dereferenced.
        EXPECT_EQ(fixture.store->claudeDesktopRunning(), test.running && test.running->contains(claudeApp)) << test.name;
        // The presence counts as known after a refresh even when the running apps could not be
        // told, as in the first case.
        EXPECT_TRUE(fixture.store->claudeDesktopRunningKnown()) << test.name;
    }
}

TEST(IdleTimeout, onePassTakesTheCardsPastTheirTimeoutAndRemembersOnlyTheUsersTimeout) {
    // A watched card goes at 360 idle minutes and an unwatched one at 10, both limits inclusive. A
    // record is kept once 360 minutes are reached, watched or not: "unwatched-10m" goes without
    // one, "unwatched-400m" leaves one. Working and parked cards stay even at 1000 minutes.
    struct Case {
        const char* id;
        double idleMinutes;
        bool monitored;
        AgentActivity status;
        bool parked;
        bool removed;
        bool remembered;
    } cases[] = {
        {"watched-359m", 359, true, AgentActivity::idle, false, false, false},
        {"watched-360m", 360, true, AgentActivity::idle, false, true, true},
        {"unwatched-9m", 9, false, AgentActivity::idle, false, false, false},
        {"unwatched-10m", 10, false, AgentActivity::idle, false, true, false},
        {"unwatched-400m", 400, false, AgentActivity::idle, false, true, true},
        {"working-1000m", 1000, true, AgentActivity::working, false, false, false},
        {"parked-1000m", 1000, true, AgentActivity::idle, true, false, false},
    };
    // Every case shares one store and one pass, so each removal happens while the walk goes on.
    AppStateTestStore fixture;
    StoreLiveness& live = fixture.store->livenessPieces();
    watchWithRecorder(*fixture.store, std::make_shared<std::vector<int>>());
    const ProcessIdentity self = ProcessLiveness::system().liveIdentity(::getpid()).value();
    for (const Case& test : cases) {
        SessionSnapshot& card = fixture.addCard(test.id);
        card.source = "claude";
        card.status = test.status;
        card.parked = test.parked;
        // Minutes become seconds before now: 360 minutes gives -21600, exactly on the limit.
        card.lastActivity = addingSeconds(fixture.now, -60 * test.idleMinutes);
        // The unwatched cards carry a living pid and start time as well, so the shorter limit
        // depends on monitoring and not on whether a process is recorded.
        card.cliPid = self.pid;
        card.cliStartTime = self.startTime;
    }
    for (const Case& test : cases) {
        if (test.monitored) live.processMonitors.monitorProcess(test.id, self);
    }
    fixture.store->liveness().runIdleSweeps();
    for (const Case& test : cases) {
        EXPECT_EQ(fixture.store->sessionMap().contains(test.id), !test.removed) << test.id;
        // The sweep's own book is checked apart from the map, because a removed card does not
        // always leave a record.
        EXPECT_EQ(live.swept->records().contains(test.id), test.remembered) << test.id;
    }
}
