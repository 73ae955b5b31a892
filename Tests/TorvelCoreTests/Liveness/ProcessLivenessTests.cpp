/*
 * Checks how processes are judged alive, orphaned or owned by an agent, from /proc and the null
 * signal. The fixture writes its own /proc tree in a temporary folder and answers the signal from
 * a map, so the test controls pids, start times and errors. A process is identified by pid
 * together with start time, since the system reuses pids. A test sets up its processes and then
 * questions a probe from liveness(), which looks at the files and the map afresh unless it is a
 * memoising copy.
 */
#include "TorvelCore/Liveness/ProcessLiveness.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace torvel;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t bootTime = 1700000000;

// A /proc of our own: each process with its state, parent, start ticks and executable, and a
// null signal that answers as the test says.
class ProcessLivenessOnFakeProc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        // btime is the boot time, and the start times in the stat lines count from it. Start
        // second 50 therefore reads back as bootTime + 50, which is what second(50) gives.
        temporary.write("stat", "cpu 1 2 3\nbtime " + std::to_string(bootTime) + "\n");
    }

    void writeStat(int pid, char state, int parent, std::int64_t startSecond) {
        // Start times in /proc are in clock ticks: at 100 a second, start second 50 becomes 5000.
        // Asking sysconf keeps the result right at other rates.
        const long long ticks = startSecond * ::sysconf(_SC_CLK_TCK);
        // The parent is field 4 of the line and the start ticks are field 22, so the filler
        // numbers between them must keep their count.
        temporary.write(std::to_string(pid) + "/stat",
                        std::to_string(pid) + " (p) " + state + " " + std::to_string(parent) + " " +
                            std::to_string(pid) + " " + std::to_string(pid) + " 0 -1 0 0 0 0 0 1 2 0 0 20 0 1 0 " +
                            std::to_string(ticks) + " 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 17 1 0 0 0 0 0\n");
    }

    void process(int pid, char state, int parent, std::int64_t startSecond, const std::string& exe = "/usr/bin/true",
                 std::vector<int> children = {}) {
        writeStat(pid, state, parent, startSecond);
        std::string childList;
        for (int child : children) childList += std::to_string(child) + " ";
        temporary.write(std::to_string(pid) + "/task/" + std::to_string(pid) + "/children", childList);
        // Creating a link that exists already throws, so a pid can be set up once per test and a
        // later change has to go through writeStat. The target need not exist.
        fs::create_symlink(exe, fs::path(temporary.path()) / std::to_string(pid) / "exe");
        signals[pid] = 0;
    }

    ProcessLiveness liveness() {
        // The answer is an errno value: 0 for a process that can be signalled, ESRCH for a pid not
        // in the map. It is looked up when the question is asked, so changes to signals reach a
        // probe made earlier.
        return ProcessLiveness(ProcessReader(temporary.path()), [this](std::int32_t pid) {
            const auto found = signals.find(pid);
            return found == signals.end() ? ESRCH : found->second;
        });
    }

    static TimePoint second(std::int64_t offset) { return TimePoint(std::chrono::seconds(bootTime + offset)); }

    torvel::testing::TemporaryFolder temporary{"skerrow-liveness-proc"};
    std::map<int, int> signals;
};

} // namespace

TEST_F(ProcessLivenessOnFakeProc, judgesAnIdentityBySignalStateAndStartTime) {
    process(100, 'S', 1, 50);
    process(101, 'Z', 1, 50);
    process(102, 'S', 1, 50);
    signals[102] = EPERM;  // another user's: not ours to track
    signals[103] = 0;      // answers the signal, but its stat line cannot be read
    const ProcessLiveness probe = liveness();
    struct Case {
        const char* name;
        ProcessIdentity identity;
        bool live;
    } cases[] = {
        {"pid 0", {0, std::nullopt}, false},
        {"negative pid", {-4, std::nullopt}, false},
        {"no such process", {999, std::nullopt}, false},
        {"start time absent", {100, std::nullopt}, true},
        {"start time equal", {100, second(50)}, true},
        {"start time differs: a reused pid", {100, second(51)}, false},
        {"zombie", {101, std::nullopt}, false},
        {"another user's process", {102, std::nullopt}, false},
        {"another user's process with its start time", {102, second(50)}, false},
        {"stat unreadable, no start time to check", {103, std::nullopt}, true},
        {"stat unreadable, start time recorded", {103, second(50)}, false},
    };
    // The start time settles a reused pid: 100 began at 50, so 51 names another process. With its
    // stat unreadable, 103 passes if no start time was recorded and fails if one was, since it
    // cannot be confirmed.
    for (const Case& c : cases) EXPECT_EQ(probe.isLive(c.identity), c.live) << c.name;
    EXPECT_EQ(probe.liveIdentity(100), (ProcessIdentity{100, second(50)}));
    EXPECT_FALSE(probe.liveIdentity(101));
}

TEST_F(ProcessLivenessOnFakeProc, callsAProcessOrphanedOnlyWhenItsAttachParentEndedAndItWasHandedOn) {
    process(10, 'S', 1, 5);      // the attach parent, still there
    process(20, 'S', 10, 6);     // child of a live parent
    process(30, 'S', 777, 7);    // handed to a subreaper after its parent ended
    process(40, 'S', 1, 8);
    const ProcessLiveness probe = liveness();
    struct Case {
        const char* name;
        ProcessIdentity process;
        std::optional<ProcessIdentity> attachParent;
        ProcessProbeAnswer answer;
    } cases[] = {
        {"parent lives", {20, second(6)}, ProcessIdentity{10, second(5)}, {true, false}},
        {"parent ended, handed to a subreaper", {30, second(7)}, ProcessIdentity{11, second(5)}, {true, true}},
        {"parent pid reused by another process", {30, second(7)}, ProcessIdentity{10, second(4)}, {true, true}},
        {"attached under pid 1", {40, second(8)}, ProcessIdentity{1, std::nullopt}, {true, false}},
        {"no attach parent", {40, second(8)}, std::nullopt, {true, false}},
        {"the process itself ended", {50, std::nullopt}, ProcessIdentity{11, std::nullopt}, {false, false}},
    };
    // Orphaned takes two things: the recorded parent is gone, and the present parent is another.
    // Pid 30 has parent 777 and not 11, so it is; pid 40 was attached under 1 and still has parent
    // 1, so it is not. Pid 10 started at 5, so a record that says 4 counts as ended.
    for (const Case& c : cases) EXPECT_EQ(probe.probe(c.process, c.attachParent), c.answer) << c.name;
}

TEST_F(ProcessLivenessOnFakeProc, findsLiveBackgroundDescendantsWithinTheDepth) {
    // The two zombies do not count themselves, but the walk goes on through them: 1001 is at level
    // 1, 1002 at level 2 and the sleeper 1003 at level 3.
    process(1000, 'S', 1, 1, "/usr/bin/claude", {1001});
    process(1001, 'Z', 1000, 2, "/bin/sh", {1002});
    process(1002, 'Z', 1001, 3, "/bin/sh", {1003});
    process(1003, 'S', 1002, 4, "/bin/sleep");
    // No stat line is written for 1004, so EPERM is the sign that it exists. That is enough for a
    // descendant, although isLive answers false for such a process.
    signals[1004] = EPERM;
    process(2000, 'S', 1, 1, "/usr/bin/claude", {1004});
    process(3000, 'S', 1, 1, "/usr/bin/claude", {3001});
    process(3001, 'Z', 3000, 2, "/bin/sh");
    fs::remove_all(fs::path(temporary.path()) / "1004");
    const ProcessLiveness probe = liveness();
    EXPECT_TRUE(probe.hasLiveBackgroundDescendant(1000, 3)) << "a sleeper three levels down";
    EXPECT_FALSE(probe.hasLiveBackgroundDescendant(1000, 2)) << "below the depth";
    EXPECT_TRUE(probe.hasLiveBackgroundDescendant(2000, 1)) << "another user's child counts";
    EXPECT_FALSE(probe.hasLiveBackgroundDescendant(3000, 6)) << "zombies only";
    // Pid 0 and a depth of 0 leave nothing to walk, so both answer false.
    EXPECT_FALSE(probe.hasLiveBackgroundDescendant(0, 6));
    EXPECT_FALSE(probe.hasLiveBackgroundDescendant(1000, 0));
}

TEST_F(ProcessLivenessOnFakeProc, walksUpToTheAgentButNeverFromAReusedPid) {
    process(500, 'S', 1, 1, "/usr/lib/systemd/systemd");
    // The file name here is 2.0.1, so claude has to be recognised from the folders in the path.
    process(501, 'S', 500, 2, "/home/u/.local/share/claude/versions/2.0.1");
    process(502, 'S', 501, 3, "/bin/sh");
    process(503, 'S', 502, 4, "/usr/bin/make");
    const ProcessLiveness probe = liveness();
    const auto never = [](std::int32_t) { return false; };
    // From 503 the walk climbs past make and the shell to 501 and stops there, short of systemd.
    EXPECT_EQ(probe.trackedProcessIdentity({503, second(4)}, "claude", never), (ProcessIdentity{501, second(2)}));
    EXPECT_EQ(probe.trackedProcessIdentity({503, std::nullopt}, "claude", never), (ProcessIdentity{501, second(2)}))
        << "a hook's pid, which comes without its start time";
    EXPECT_EQ(probe.trackedProcessIdentity({501, std::nullopt}, "claude", never), (ProcessIdentity{501, second(2)}))
        << "the agent itself is found with its start time";
    EXPECT_FALSE(probe.trackedProcessIdentity({503, second(4)}, "gemini", never)) << "no agent's executable";
    // Pid 502 lies between 503 and the agent, so the walk ends before it can reach 501.
    EXPECT_FALSE(probe.trackedProcessIdentity({503, second(4)}, "claude", [](std::int32_t pid) { return pid == 502; }))
        << "never past the app's own process";
    EXPECT_FALSE(probe.trackedProcessIdentity({503, second(9)}, "claude", never)) << "a reused pid is not followed";
}

TEST_F(ProcessLivenessOnFakeProc, aMemoisingCopyReadsEachStatLineOnceAndRemembersWhatItFound) {
    process(100, 'S', 10, 50);
    signals[200] = 0;  // no stat line yet
    const ProcessLiveness fresh = liveness();
    const ProcessLiveness tick = fresh.readingEachProcessOnce();
    ASSERT_TRUE(tick.isLive({100, second(50)}));
    ASSERT_TRUE(tick.isLive({200, std::nullopt}));
    // The failed read is remembered too, so the stat line written for 200 below does not reach
    // this copy.
    ASSERT_FALSE(tick.startTime(200));

    // Both processes end and their pids come back under other processes within the tick.
    writeStat(100, 'Z', 1, 60);
    writeStat(200, 'Z', 1, 70);

    EXPECT_TRUE(tick.isLive({100, second(50)}));
    EXPECT_EQ(tick.liveIdentity(100), (ProcessIdentity{100, second(50)}));
    EXPECT_EQ(tick.parentPID(100), 10);
    // No process 10 was set up, so the attach parent counts as ended, but the remembered parent is
    // still 10 and the process was not handed on. The new stat line would have given parent 1.
    EXPECT_EQ(tick.probe({100, second(50)}, ProcessIdentity{10, second(5)}), (ProcessProbeAnswer{true, false}));
    EXPECT_TRUE(tick.isLive({200, std::nullopt})) << "a stat line that could not be read stays unread";
    EXPECT_FALSE(tick.startTime(200));

    // The null signal is sent once per pid too: a process gone since still answers as it did.
    signals.erase(200);
    EXPECT_TRUE(tick.isLive({200, std::nullopt}));
    // The question comes before 300 starts to answer, so the copy stores the silence and keeps it.
    ASSERT_FALSE(tick.isLive({300, std::nullopt}));
    signals[300] = 0;
    ASSERT_TRUE(fresh.isLive({300, std::nullopt}));
    EXPECT_FALSE(tick.isLive({300, std::nullopt})) << "a pid that did not answer stays silent";

    EXPECT_FALSE(fresh.isLive({100, std::nullopt})) << "without the memo every question reads afresh";
    EXPECT_EQ(fresh.startTime(100), second(60));
    EXPECT_FALSE(fresh.isLive({200, std::nullopt}));
    EXPECT_FALSE(fresh.readingEachProcessOnce().isLive({100, second(50)})) << "a new memo starts empty";
}
