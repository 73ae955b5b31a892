/*
 * Checks what ProcessReader makes of /proc, both from a tree of files written by the tests and
 * from live processes. The fixture ProcessReaderOnFakeProc writes stat lines, command lines and
 * links below a temporary root, and a reader built on that root is asked for them. The other tests
 * read this test process or a child started with posix_spawn. They poll until the child has
 * reached the expected state, collect the answers, kill and reap it, and check most of the answers
 * afterwards.
 */
#include "TorvelCore/Process/ProcessReader.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace torvel;
namespace fs = std::filesystem;

namespace {

// An arbitrary fixed second, so that expected start times can be computed from it: a process
// started 500 ticks after boot, at 100 ticks a second, gives 1700000005.
constexpr std::int64_t fakeBootTime = 1700000000;

// A /proc tree of our own making, for the shapes the real one rarely shows.
class ProcessReaderOnFakeProc : public ::testing::Test {
protected:
    // The btime line sits between others, as in the real file, so the reader has to look for it by
    // name. Without it no start time could be worked out.
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        write("stat", "cpu  1 2 3 4\nintr 1 2 3\nctxt 99\nbtime " + std::to_string(fakeBootTime) + "\nprocesses 7\n");
    }
    // Creates the folders on the way and replaces a file that exists, which lets a test change an
    // entry between two reads.
    void write(const std::string& relative, const std::string& content) {
        const fs::path path = fs::path(root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // A stat line with the fields the reader uses; the rest hold plausible numbers.
    static std::string statLine(int pid, const std::string& comm, int parent, long ttyNumber, unsigned long long startTicks) {
        // Process group and session are both set to the pid. The terminal is field 7 and the start
        // ticks are field 22, so the fourteen numbers between them must stay fourteen: one more or
        // less would make the reader take a neighbour for the start time.
        return std::to_string(pid) + " (" + comm + ") S " + std::to_string(parent) + " " + std::to_string(pid) + " " +
               std::to_string(pid) + " " + std::to_string(ttyNumber) +
               " -1 4194304 98 0 0 0 1 2 0 0 20 0 1 0 " + std::to_string(startTicks) +
               " 3133440 361 18446744073709551615 1 2 3 0 0 0 0 0 0 0 0 0 17 14 0 0 0 0 0\n";
    }

    // Without exe there is no link, which stands for a process whose executable cannot be read.
    // The link's target need not exist, as it is the link's text that gets read.
    void process(int pid, const std::string& comm, int parent, long ttyNumber = 0, unsigned long long ticks = 500,
                 std::optional<std::string> exe = std::nullopt) {
        write(std::to_string(pid) + "/stat", statLine(pid, comm, parent, ttyNumber, ticks));
        if (exe) fs::create_symlink(*exe, fs::path(root) / std::to_string(pid) / "exe");
    }

    static TimePoint atSecond(std::int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }
    static std::int64_t ticksPerSecond() { return ::sysconf(_SC_CLK_TCK); }

    torvel::testing::TemporaryFolder temporary{"skerrow-proc"};
    std::string root;
};

// Packs the numbers as the kernel does in a stat line: the low 8 bits of the minor, then the
// major, then the rest of the minor from bit 20 up. For 136 and 300 that is 44 + 34816 + 1048576 =
// 1083436.
long deviceNumber(unsigned major, unsigned minor) {
    return static_cast<long>((minor & 0xffu) | (major << 8) | ((minor & ~0xffu) << 12));
}

} // namespace

TEST_F(ProcessReaderOnFakeProc, readsAProcessWhoseNameHoldsParenthesesAndSpaces) {
    const unsigned long long ticks = 12345;
    // The name "a) (b" can be told from the fields only by the last closing parenthesis on the
    // line. The mark " (deleted)", which the kernel adds once the file is removed, has to be gone
    // from the reported path.
    process(4242, "a) (b", 4000, deviceNumber(136, 1), ticks, "/opt/agent/bin/claude (deleted)");
    write("4242/cmdline", std::string("claude\0--resume\0two words\0", 26));
    // The explicit length keeps the NULs inside the string, and 36 leaves out the last one, so
    // EMPTY= ends with the file. Expected are the first A and not the later A=2, B split at its
    // first '=', and no entry for NOEQUALS or for the one without a name.
    write("4242/environ", std::string("A=1\0B=x=y\0NOEQUALS\0=empty\0A=2\0EMPTY=\0", 36));

    ProcessFacts expected;
    expected.pid = 4242;
    expected.parentPID = 4000;
    expected.executablePath = "/opt/agent/bin/claude";
    expected.arguments = std::vector<std::string>{"claude", "--resume", "two words"};
    expected.environment = std::map<std::string, std::string>{{"A", "1"}, {"B", "x=y"}, {"EMPTY", ""}};
    expected.ttyPath = "/dev/pts/1";
    // Whole seconds by integer division: at 100 ticks a second, 12345 ticks are 123 s after boot.
    expected.startTime = atSecond(fakeBootTime + static_cast<std::int64_t>(ticks) / ticksPerSecond());

    // A line without its final newline is read to the end all the same.
    std::string unterminated = statLine(4243, "agent", 4242, 0, ticks);
    unterminated.pop_back();
    write("4243/stat", unterminated);

    const ProcessReader reader(root);
    EXPECT_EQ(reader.parentPID(4243), 4242);
    EXPECT_EQ(reader.startTime(4243), expected.startTime);
    EXPECT_EQ(reader.facts(4242), expected);
    EXPECT_EQ(reader.parentPID(4242), 4000);
    EXPECT_EQ(reader.startTime(4242), expected.startTime);
    EXPECT_EQ(reader.ttyPath(4242), expected.ttyPath);
}

TEST_F(ProcessReaderOnFakeProc, namesTheControllingTerminalFromItsDeviceNumber) {
    struct Case {
        long ttyNumber;
        std::optional<std::string> path;
    };
    // Both pty majors count in one row, 256 to each, so major 137 with minor 5 is 256 + 5 = 261.
    // On major 4 the serial ports begin at minor 64, which makes 65 the port ttyS1.
    const std::vector<Case> cases = {
        {0, std::nullopt},                          // no controlling terminal
        {deviceNumber(136, 1), "/dev/pts/1"},
        {deviceNumber(136, 300), "/dev/pts/300"},   // a minor beyond eight bits
        {deviceNumber(137, 5), "/dev/pts/261"},     // the second pty major
        {deviceNumber(4, 2), "/dev/tty2"},
        {deviceNumber(4, 65), "/dev/ttyS1"},
        {deviceNumber(1, 3), "/dev/null"},          // any other device is looked up in /dev
        {deviceNumber(250, 250), std::nullopt},
    };
    const ProcessReader reader(root);
    int pid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ttyNumber);
        // Each case gets a pid of its own, so no answer can come from the process of an earlier
        // case.
        process(++pid, "agent", 1, c.ttyNumber);
        EXPECT_EQ(reader.ttyPath(pid), c.path);
    }
}

TEST_F(ProcessReaderOnFakeProc, givesNothingForMissingOrMalformedProcesses) {
    write("10/stat", "10 agent S 1 10 10 0\n");                                     // no parentheses
    write("11/stat", "11 (agent) S 1 11 11 0 -1 4194304\n");                        // cut short
    write("12/stat", "12 (agent) S x 12 12 0 -1 4194304 98 0 0 0 1 2 0 0 20 0 1 0 500 3133440\n");   // a parent that is no number
    process(13, "zombie", 1);
    write("13/cmdline", "");
    const ProcessReader reader(root);
    // 99 has no folder, and 0 and -5 are no process ids. They must give the same empty answers as
    // the three broken stat lines, not an exception or a half-filled result.
    for (const int pid : {10, 11, 12, 99, 0, -5}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(reader.facts(pid), std::nullopt);
        EXPECT_EQ(reader.parentPID(pid), std::nullopt);
        EXPECT_EQ(reader.startTime(pid), std::nullopt);
        EXPECT_EQ(reader.ttyPath(pid), std::nullopt);
        EXPECT_EQ(reader.executablePath(pid), std::nullopt);
    }
    // A readable stat line is enough for facts to exist. The empty command line becomes no
    // arguments rather than an empty list, and the environment and executable have no file behind
    // them at all.
    const std::optional<ProcessFacts> zombie = reader.facts(13);
    ASSERT_TRUE(zombie.has_value());
    EXPECT_EQ(zombie->arguments, std::nullopt);
    EXPECT_EQ(zombie->environment, std::nullopt);
    EXPECT_EQ(zombie->executablePath, std::nullopt);
}

TEST_F(ProcessReaderOnFakeProc, walksTheParentChainUntilItEnds) {
    // Entries carry the raw device number, so the expected chains use the packed form and not a
    // /dev path.
    const auto pts = [](unsigned minor) { return static_cast<std::uint32_t>(deviceNumber(136, minor)); };
    process(1, "init", 0, 0, 1, "/sbin/init");
    process(10, "sh", 1, pts(4), 500, "/bin/sh");
    process(20, "claude", 10, pts(4));   // its executable cannot be read
    process(30, "bridge", 20, pts(300), 500, "/usr/bin/torvel-bridge");
    process(50, "loop-a", 51, 0, 500, "/bin/a");
    process(51, "loop-b", 50, 0, 500, "/bin/b");
    process(60, "orphan", 61, 0, 500, "/bin/o");   // 61 has already gone
    process(70, "node", 1, 0, 500, "/usr/bin/node");  // an agent written as a script
    write("70/cmdline", std::string("node\0/usr/bin/gemini\0", 21));
    // sh gets the same script argument as node, yet its expected entry has no arguments: reading
    // them is tied to the kind of program, not to what the arguments say.
    write("10/cmdline", std::string("sh\0/usr/bin/gemini\0", 19));

    struct Case {
        std::int32_t start;
        std::size_t depth;
        std::vector<AncestryEntry> chain;
    };
    // An entry holds pid, executable, terminal, name and, in one case, arguments. The chain from
    // 30 ends at 1, whose parent is 0. The one from 50 stops before it would name 50 a second
    // time, and the one from 60 still lists the vanished 61, by its pid alone. A start of 0 or a
    // depth of 0 gives an empty chain.
    const std::vector<Case> cases = {
        {30, 6,
         {{30, "/usr/bin/torvel-bridge", pts(300), "bridge"}, {20, std::nullopt, pts(4), "claude"},
          {10, "/bin/sh", pts(4), "sh"}, {1, "/sbin/init", 0, "init"}}},
        // The last entry of a cut chain is not read beyond its executable.
        {30, 2, {{30, "/usr/bin/torvel-bridge", pts(300), "bridge"}, {20, std::nullopt, std::nullopt}}},
        {50, 6, {{50, "/bin/a", 0, "loop-a"}, {51, "/bin/b", 0, "loop-b"}}},
        {60, 6, {{60, "/bin/o", 0, "orphan"}, {61, std::nullopt, std::nullopt}}},
        // Only an interpreter's arguments are read: its script names the agent.
        {70, 6,
         {{70, "/usr/bin/node", 0, "node", std::vector<std::string>{"node", "/usr/bin/gemini"}},
          {1, "/sbin/init", 0, "init"}}},
        {0, 6, {}},
        {30, 0, {}},
    };
    const ProcessReader reader(root);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " depth " + std::to_string(c.depth));
        EXPECT_EQ(reader.ancestry(c.start, c.depth), c.chain);
    }
    // The terminal carried by an entry names the same device as a fresh read of the process.
    EXPECT_EQ(reader.ttyPathForDevice(pts(300)), "/dev/pts/300");
    EXPECT_EQ(reader.ttyPathForDevice(pts(300)), reader.ttyPath(30));
}

TEST_F(ProcessReaderOnFakeProc, listsNumericEntriesOnly) {
    // Written out of order, while the expected list is ascending by number. "12a" begins with
    // digits and self points to a numeric name, and neither may be listed.
    for (const char* name : {"4242", "1", "20"}) process(std::atoi(name), "p", 1);
    fs::create_directories(fs::path(root) / "acpi");
    fs::create_directories(fs::path(root) / "12a");
    fs::create_symlink("4242", fs::path(root) / "self");
    EXPECT_EQ(ProcessReader(root).allPIDs(), (std::vector<std::int32_t>{1, 20, 4242}));
}

TEST_F(ProcessReaderOnFakeProc, readsTheBootTimeOncePerRun) {
    process(7, "agent", 1, 0, 250);
    // Each call builds a new reader, so the boot time has to be remembered outside the object for
    // the second answer to match the first. 250 ticks at 100 a second are 2 s after the boot time.
    const std::optional<TimePoint> first = ProcessReader(root).startTime(7);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, atSecond(fakeBootTime + 250 / ticksPerSecond()));
    // The kernel's boot time can step by a second between reads; a start time must not.
    write("stat", "btime " + std::to_string(fakeBootTime + 1) + "\n");
    EXPECT_EQ(ProcessReader(root).startTime(7), first);
}

TEST(ProcessReader, readsThisTestsOwnProcess) {
    const ProcessReader reader;
    const std::int32_t self = ::getpid();
    EXPECT_EQ(reader.parentPID(self), ::getppid());
    EXPECT_EQ(reader.executablePath(self), fs::read_symlink("/proc/self/exe").string());
    const auto arguments = reader.arguments(self);
    ASSERT_TRUE(arguments.has_value());
    ASSERT_FALSE(arguments->empty());
    // Only the file name is compared, since the folder part depends on how the test program was
    // started.
    EXPECT_EQ(fs::path(arguments->front()).filename(), "TorvelCoreTests");

    const auto pids = reader.allPIDs();
    // The binary search relies on allPIDs being in ascending order, and would be unreliable on an
    // unsorted list.
    EXPECT_TRUE(std::binary_search(pids.begin(), pids.end(), self));

    const std::optional<TimePoint> started = reader.startTime(self);
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(reader.startTime(self), started);
    EXPECT_EQ(ProcessReader().startTime(self), started);
    // A start time holds no fraction of a second, which is why two reads can be compared for
    // equality.
    EXPECT_EQ(started->time_since_epoch() % std::chrono::seconds(1), TimePoint::duration::zero());
    const auto now = WallClock::now();
    EXPECT_LE(*started, now);
    // A week is a wide bound that catches a wrong unit or a missing boot time, both of which would
    // put the start far in the past.
    EXPECT_GT(*started, now - std::chrono::hours(24 * 7));

    const auto chain = reader.ancestry(self, 64);
    ASSERT_GE(chain.size(), 2u);
    EXPECT_EQ(chain[0].pid, self);
    EXPECT_EQ(chain[0].executablePath, reader.executablePath(self));
    // The device has a value even without a controlling terminal: it is then 0, for which
    // ttyPathForDevice and ttyPath must agree as well.
    ASSERT_TRUE(chain[0].terminalDevice.has_value());
    EXPECT_EQ(reader.ttyPathForDevice(*chain[0].terminalDevice), reader.ttyPath(self));
    EXPECT_EQ(chain[1].pid, ::getppid());
    // The walk may stop at the depth limit of 64 or at a process without a readable, non-zero
    // parent. Any other end would mean that ancestors were lost.
    EXPECT_TRUE(chain.size() == 64 || reader.parentPID(chain.back().pid).value_or(0) == 0);
}

TEST(ProcessReader, readsAChildItStarted) {
    std::string program = "/bin/sleep";
    std::string duration = "30";
    std::string probe = "SKERROW_PROBE=yes";
    // posix_spawn takes pointers to writable characters, hence the std::string variables, which
    // must live until the call has returned. The environment has a single entry, so the whole map
    // can be compared below.
    char* argv[] = {program.data(), duration.data(), nullptr};
    char* envp[] = {probe.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp), 0);

    // Right after exec the kernel may not have laid out the new command line yet: look again.
    const ProcessReader reader;
    std::optional<ProcessFacts> facts = reader.facts(child);
    // At most 500 tries of 10 ms, about 5 s, and an earlier stop if the child itself cannot be
    // read. The child is killed and reaped before the first assertion, so a failure leaves no
    // sleep behind.
    for (int attempt = 0; attempt < 500 && facts && !facts->arguments; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        facts = reader.facts(child);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->parentPID, ::getpid());
    // The kernel's link names the file after symbolic links are followed, for instance where /bin
    // points to /usr/bin. The arguments keep the spelling that was passed in.
    EXPECT_EQ(facts->executablePath, fs::canonical(program).string());
    EXPECT_EQ(facts->arguments, (std::vector<std::string>{"/bin/sleep", "30"}));
    EXPECT_EQ(facts->environment, (std::map<std::string, std::string>{{"SKERROW_PROBE", "yes"}}));
    ASSERT_TRUE(facts->startTime.has_value());
    // If this process's own start could not be read, the fallback to the largest time makes the
    // comparison fail instead of passing unnoticed.
    EXPECT_GE(*facts->startTime, reader.startTime(::getpid()).value_or(TimePoint::max()));
}

TEST(ProcessReader, listsTheFilesAShellHoldsOpen) {
    const torvel::testing::TemporaryFolder folder("torvel-open-files");
    ASSERT_FALSE(folder.path().empty());
    const std::string lock = folder.write("thread-writer-locks/0199A3F2-7C1B-7D40-9E55-3A1B2C3D4E5F.lock", "");
    // The shell holds the lock twice (descriptors 7 and 8) and /dev/null on its standard input.
    std::string shell = "/bin/sh";
    std::string flag = "-c";
    // After the script text, sh takes the next argument as $0, so the lock's path is $1. Both
    // redirections open the file anew, giving two descriptors for one path.
    std::string script = "exec 0</dev/null 7<\"$1\" 8<\"$1\"; while :; do sleep 1; done";
    std::string name = "sh";
    std::string lockArgument = lock;
    char* argv[] = {shell.data(), flag.data(), script.data(), name.data(), lockArgument.data(), nullptr};
    char* envp[] = {nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, shell.c_str(), nullptr, nullptr, argv, envp), 0);

    const ProcessReader reader;
    std::vector<std::string> paths;
    for (int attempt = 0; attempt < 500; ++attempt) {
        paths = reader.openFilePaths(child);
        // The first reads may come before the shell has carried out its exec line, so the loop
        // waits for both descriptors. After about 5 s it gives up, and the count below reports the
        // failure.
        if (std::count(paths.begin(), paths.end(), lock) == 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // Descriptor order: the standard input's /dev/null first, then the lock twice (7 and 8).
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "/dev/null");
    EXPECT_EQ(std::count(paths.begin(), paths.end(), lock), 2);
    // Pipes and sockets appear in /proc under names such as "pipe:[123]", which are no paths and
    // must be left out.
    EXPECT_TRUE(std::all_of(paths.begin(), paths.end(), [](const std::string& path) { return path.starts_with('/'); }));
    EXPECT_TRUE(reader.openFilePaths(child).empty()) << "an ended process holds nothing";
    EXPECT_TRUE(reader.openFilePaths(0).empty());
}

TEST_F(ProcessReaderOnFakeProc, listsChildrenFromTheThreadsOrFromEveryParent) {
    // With the kernel's lists: every thread's children, in thread order, never the pid itself or 0.
    process(40, "agent", 1);
    // 39 is the lowest thread and has no children, 40 lists 44 and 42, and 41 adds 43 after the
    // two entries to be dropped. Joined in that order the result is 44, 42, 43, without sorting.
    write("40/task/40/children", "44 42 ");
    write("40/task/41/children", "0 40 43\n");
    write("40/task/39/children", "");
    // Without them (no "children" files): the processes that name it as their parent.
    process(50, "agent", 1);
    // The task folder shows that 50 has threads but no lists, and that is what leads to the search
    // through all parents. That result is ascending by pid, although 53 was written before 51.
    fs::create_directories(fs::path(root) / "50/task/50");
    process(53, "child", 50);
    process(51, "child", 50);
    process(52, "other", 1);
    const ProcessReader reader(root);
    EXPECT_EQ(reader.childPids(40), (std::vector<std::int32_t>{44, 42, 43}));
    EXPECT_EQ(reader.childPids(50), (std::vector<std::int32_t>{51, 53}));
    EXPECT_TRUE(reader.childPids(52).empty()) << "no task folder: nothing to list";
    EXPECT_TRUE(reader.childPids(99).empty());
    EXPECT_TRUE(reader.childPids(0).empty());
}

TEST_F(ProcessReaderOnFakeProc, readsTheStateAndTheFolder) {
    struct Case {
        char state;
        bool running;
    };
    // A stopped process (T) still counts as running, because it can go on. A zombie (Z) and a dead
    // one (X) have ended, even though their stat lines can still be read.
    const std::vector<Case> cases = {{'R', true}, {'S', true}, {'D', true}, {'T', true}, {'Z', false}, {'X', false}};
    const ProcessReader reader(root);
    int pid = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.state));
        // The name holds a "(Z)" of its own as a decoy: a reader that stopped at the first closing
        // parenthesis would look for the state in the wrong place.
        std::string line = statLine(++pid, "a (Z) b", 1, 0, 500);
        // The search string starts at the parenthesis that closes the name, as the decoy is
        // followed by " b" and does not match. Adding 2 skips ") " and lands on the state letter.
        line[line.find(") S ") + 2] = c.state;
        write(std::to_string(pid) + "/stat", line);
        EXPECT_EQ(reader.state(pid), c.state);
        EXPECT_EQ(reader.isRunning(pid), c.running);
    }
    EXPECT_EQ(reader.state(999), std::nullopt);
    EXPECT_FALSE(reader.isRunning(999));

    process(300, "agent", 1);
    // The folder link gets the same treatment as the executable: the kernel's mark for a removed
    // folder is cut off, while the space inside the other path stays.
    fs::create_symlink("/home/someone/project (deleted)", fs::path(root) / "300/cwd");
    process(301, "agent", 1);
    fs::create_symlink("/srv/with space", fs::path(root) / "301/cwd");
    EXPECT_EQ(reader.workingDirectory(300), "/home/someone/project");
    EXPECT_EQ(reader.workingDirectory(301), "/srv/with space");
    EXPECT_EQ(reader.workingDirectory(302), std::nullopt);
    EXPECT_EQ(reader.workingDirectory(0), std::nullopt);
}

TEST(ProcessReader, readsAChildsFolderItsEndAndAFileDeletedUnderIt) {
    const torvel::testing::TemporaryFolder folder("torvel-child-facts");
    ASSERT_FALSE(folder.path().empty());
    const std::string doomed = folder.write("doomed.lock", "");
    std::string shell = "/bin/sh";
    std::string flag = "-c";
    // The shell opens the file on descriptor 7, removes it, says so, then waits.
    std::string script = "cd \"$1\" && exec 7<\"$2\" && rm \"$2\" && echo > ready; while :; do sleep 1; done";
    std::string name = "sh";
    std::string place = folder.path();
    std::string file = doomed;
    char* argv[] = {shell.data(), flag.data(), script.data(), name.data(), place.data(), file.data(), nullptr};
    char* envp[] = {nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, shell.c_str(), nullptr, nullptr, argv, envp), 0);

    const ProcessReader reader;
    const std::string ready = folder.path() + "/ready";
    // The steps of the script are joined by &&, and ready is written last, in the new folder. Once
    // it exists, the change of folder, the open descriptor and the removal have all happened.
    for (int attempt = 0; attempt < 500 && !fs::exists(ready); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // All facts about the live child are gathered before it is killed, since its descriptors and
    // folder are gone once it has ended. The comparisons wait until it has been reaped.
    const std::vector<std::string> paths = reader.openFilePaths(child);
    const std::optional<std::string> cwd = reader.workingDirectory(child);
    const std::vector<std::int32_t> children = reader.childPids(::getpid());
    const bool runningBefore = reader.isRunning(child);
    ::kill(child, SIGKILL);
    // Not reaped yet: the child is a zombie, which signal 0 still reaches.
    std::optional<char> ended;
    // The kill takes effect with a short delay, so the state is polled. The loop can end on a
    // zombie because this process is the parent and has not called waitpid yet.
    for (int attempt = 0; attempt < 500; ++attempt) {
        ended = reader.state(child);
        if (ended && ProcessReader::isEndedState(*ended)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Must come before waitpid, which frees the pid. It shows why isRunning needs the state
    // letter: a probe with signal 0 would still call the ended child alive.
    const bool signalReachesZombie = ::kill(child, 0) == 0;
    const bool runningAfter = reader.isRunning(child);
    ::waitpid(child, nullptr, 0);

    EXPECT_EQ(std::count(paths.begin(), paths.end(), doomed), 1) << "listed without the kernel's deleted mark";
    // The kernel reports the folder with symbolic links followed, so the expected path is brought
    // into the same form.
    EXPECT_EQ(cwd, fs::canonical(folder.path()).string());
    EXPECT_NE(std::find(children.begin(), children.end(), child), children.end());
    EXPECT_TRUE(runningBefore);
    EXPECT_EQ(ended, 'Z');
    EXPECT_TRUE(signalReachesZombie);
    EXPECT_FALSE(runningAfter);
}
