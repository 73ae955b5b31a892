/*
 * Runs real programs through CommandRunner and compares the CommandResult with what each was made
 * to do. The requests cover program lookup, environment, input, output limits, time limits,
 * cancellation and the signals that end a run. Most tests walk a table of cases: shell() builds a
 * request, the test adjusts its fields, and run blocks until the result is complete. Scripts that
 * sleep 30 s stand for commands that would not end by themselves in time, so a run that comes back
 * early was stopped.
 */
#include "TorvelCore/Process/CommandRunner.h"

#include "Support/TemporaryFolder.h"
#include "Support/ProcessEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pthread.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace torvel;

namespace {

using torvel::testing::endsWithin;

using torvel::testing::TemporaryFolder;

// The 20 s limit is a safety net against a hanging test. Tests about timeouts replace it with a
// fraction of a second, and others check timedOut to show that it was not what ended the run.
CommandRequest shell(const std::string& script) {
    CommandRequest request;
    request.executable = "/bin/sh";
    request.arguments = {"-c", script};
    request.timeLimit = 20;
    return request;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Taking the low
// eight bits lets NUL and bytes outside ASCII occur, which a text-based copy would damage.
std::string randomBytes(std::size_t count) {
    std::mt19937 generator(42);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

} // namespace

TEST(CommandRunner, reportsExitStatusSignalAndBothStreams) {
    struct Case {
        CommandRequest request;
        std::optional<int> exitStatus;
        std::optional<int> signal;
        std::string standardOutput;
        std::string standardError;
    };
    CommandRequest echo;
    echo.executable = "/bin/echo";
    echo.arguments = {"a  b", "$HOME", "*", "'q'"};   // no shell: nothing is expanded or split
    // The third row has no exit status because a signal ended the shell. The last one keeps the
    // two spaces, the dollar sign and the star, since each argument reaches echo exactly as given.
    const std::vector<Case> cases = {
        {shell("echo out; echo err >&2; exit 7"), 7, std::nullopt, "out\n", "err\n"},
        {shell("printf 'no newline'"), 0, std::nullopt, "no newline", ""},
        {shell("kill -USR1 $$"), std::nullopt, SIGUSR1, "", ""},
        {echo, 0, std::nullopt, "a  b $HOME * 'q'\n", ""},
    };
    for (const Case& c : cases) {
        const CommandResult result = CommandRunner().run(c.request);
        SCOPED_TRACE(c.request.arguments.back());
        EXPECT_FALSE(result.failure.has_value());
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.terminatingSignal, c.signal);
        EXPECT_EQ(result.standardOutput, c.standardOutput);
        EXPECT_EQ(result.standardError, c.standardError);
        EXPECT_FALSE(result.timedOut);
        // An empty exit status compares unequal to 0, so the run ended by SIGUSR1 counts as not
        // succeeded, just like the one with status 7.
        EXPECT_EQ(result.succeeded(), c.exitStatus == 0);
    }
}

TEST(CommandRunner, findsProgramsOnPathAndNamesWhatCannotStart) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    folder.write("skerrow-probe", "#!/bin/sh\necho probe\n", 0755);
    const std::string plainFile = folder.write("plain.txt", "text", 0644);

    struct Case {
        std::string name;
        CommandRequest request;
        std::optional<CommandFailure> failure;
    };
    auto named = [](std::string executable, std::vector<std::string> arguments = {}) {
        CommandRequest request;
        request.executable = std::move(executable);
        request.arguments = std::move(arguments);
        request.timeLimit = 20;
        return request;
    };
    // The map becomes the child's whole environment, and its PATH is also the one searched for a
    // bare program name.
    auto withEnvironment = [](CommandRequest request, std::map<std::string, std::string> environment) {
        request.environment = std::move(environment);
        return request;
    };
    auto inFolder = [](CommandRequest request, std::string workingDirectory) {
        request.workingDirectory = std::move(workingDirectory);
        return request;
    };
    // The rows with folder.path() as PATH work as a pair: the probe is found there, and sh is not,
    // although this process's own PATH has it. The relative path succeeds only if it is resolved
    // after the move to the working folder. A missing or unusable working folder has its own
    // failure, so that it is not mistaken for a missing /bin/sh.
    const std::vector<Case> cases = {
        {"a name on this process's PATH", named("sh", {"-c", "exit 0"}), std::nullopt},
        {"a name on the request's own PATH", withEnvironment(named("skerrow-probe"), {{"PATH", folder.path()}}),
         std::nullopt},
        {"a relative path from the working folder", inFolder(named("./skerrow-probe"), folder.path()), std::nullopt},
        {"a name on no PATH", named("skerrow-no-such-program"), CommandFailure::executableNotFound},
        {"a name missing from the request's PATH", withEnvironment(named("sh"), {{"PATH", folder.path()}}),
         CommandFailure::executableNotFound},
        {"a missing path", named("/nonexistent/bin/tool"), CommandFailure::executableNotFound},
        {"an empty name", named(""), CommandFailure::executableNotFound},
        {"a file without execute permission", named(plainFile), CommandFailure::notExecutable},
        {"a folder", named(folder.path()), CommandFailure::notExecutable},
        {"a missing working folder", inFolder(named("/bin/sh", {"-c", "exit 0"}), folder.path() + "/gone"),
         CommandFailure::workingDirectoryUnavailable},
        {"a working folder that is a file", inFolder(named("/bin/sh", {"-c", "exit 0"}), plainFile),
         CommandFailure::workingDirectoryUnavailable},
        {"a NUL in an argument", named("/bin/echo", {std::string("a\0b", 3)}), CommandFailure::invalidArgument},
        {"a variable name with =", withEnvironment(named("/bin/sh"), {{"A=B", "c"}}), CommandFailure::invalidArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = CommandRunner().run(c.request);
        EXPECT_EQ(result.failure, c.failure);
        if (c.failure) {
            EXPECT_FALSE(result.succeeded());
            EXPECT_FALSE(result.exitStatus.has_value());
            // The sentence names the program as the request spelled it, since a failed lookup has
            // no resolved path to show.
            EXPECT_EQ(result.failureSentence(), sentence(*c.failure, c.request.executable));
        } else {
            EXPECT_EQ(result.exitStatus, 0) << result.standardError;
            EXPECT_FALSE(result.failureSentence().has_value());
        }
    }

    const CommandResult missing = CommandRunner().run(named("skerrow-no-such-program"));
    EXPECT_EQ(missing.failureSentence(), "The program \"skerrow-no-such-program\" could not be found.");
    const CommandResult probe = CommandRunner().run(withEnvironment(named("skerrow-probe"), {{"PATH", folder.path()}}));
    EXPECT_EQ(probe.standardOutput, "probe\n");
    // After a successful lookup the result carries the full path that was run, not the bare name
    // that was asked for.
    EXPECT_EQ(probe.executable, folder.path() + "/skerrow-probe");
}

TEST(CommandRunner, givesTheChildItsEnvironmentAndWorkingFolder) {
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // Both commands are built into the shell, so the script runs without a PATH. ${HOME-unset}
    // prints "unset" only when HOME is absent, which shows that nothing from this process's
    // environment was added to the map.
    CommandRequest request = shell("echo \"$SKERROW_X:${HOME-unset}\"; pwd");
    request.environment = std::map<std::string, std::string>{{"SKERROW_X", "one two"}};
    request.workingDirectory = folder.path();
    const CommandResult result = CommandRunner().run(request);
    EXPECT_EQ(result.standardOutput, "one two:unset\n" + folder.path() + "\n");
}

TEST(CommandRunner, feedsStandardInputWithoutDeadlockOrSigpipe) {
    // A mebibyte is far more than a pipe holds by default on Linux (64 KiB). Writing all the input
    // before reading any output would leave cat blocked on its full output and the runner blocked
    // on cat's full input.
    const std::string large = randomBytes(1024 * 1024);
    struct Case {
        std::string name;
        CommandRequest request;
        std::string expectedOutput;
        int exitStatus;
    };
    auto fed = [](CommandRequest request, std::optional<std::string> input) {
        request.standardInput = std::move(input);
        return request;
    };
    // The third row's child exits with the input unread, so the runner writes to a pipe without a
    // reader. That must neither kill this process with SIGPIPE nor hide the child's status 3.
    // Empty input and no input look alike to cat: both end at once.
    const std::vector<Case> cases = {
        {"bytes with a NUL", fed(shell("cat"), std::string("hello\0world", 11)), std::string("hello\0world", 11), 0},
        {"a mebibyte both ways", fed(shell("cat"), large), large, 0},
        {"a child that never reads", fed(shell("exit 3"), large), "", 3},
        {"empty input", fed(shell("cat"), std::string()), "", 0},
        {"no input reads /dev/null", fed(shell("cat"), std::nullopt), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = CommandRunner().run(c.request);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_FALSE(result.timedOut);
        // The sizes are compared first because they are readable in a failure message. The
        // contents are compared inside EXPECT_TRUE so that a mismatch does not print a mebibyte of
        // binary data.
        EXPECT_EQ(result.standardOutput.size(), c.expectedOutput.size());
        EXPECT_TRUE(result.standardOutput == c.expectedOutput);
    }
}

TEST(CommandRunner, keepsReadingPastTheOutputLimit) {
    struct Case {
        std::string script;
        std::size_t limit;
        std::size_t outputSize, errorSize;
        bool outputTruncated, errorTruncated;
        // Left empty, the limit for standard error is the same as outputLimit; a value here sets
        // it apart, and 0 keeps nothing.
        std::optional<std::size_t> errorLimit = std::nullopt;
    };
    const std::size_t mebibyte = 1024 * 1024;
    // The default limit keeps a whole mebibyte. In the third row "done\n" is 5 bytes and fits,
    // while standard error is cut to 1000. In the last, "oops\n" fits its own limit of 10, and
    // standard output is cut from 2000 to 1000.
    const std::vector<Case> cases = {
        {"head -c 1048576 /dev/zero", CommandRequest().outputLimit, mebibyte, 0, false, false},
        {"head -c 1048576 /dev/zero", 1000, 1000, 0, true, false},
        {"head -c 1048576 /dev/zero >&2; echo done", 1000, 5, 1000, false, true},
        // Standard error read to its end and dropped, standard output kept in full.
        {"head -c 1048576 /dev/zero >&2; echo done", 1000, 5, 0, false, true, 0},
        {"echo oops >&2; head -c 2000 /dev/zero", 1000, 1000, 5, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + " limit " + std::to_string(c.limit));
        CommandRequest request = shell(c.script);
        request.outputLimit = c.limit;
        request.errorLimit = c.errorLimit;
        const CommandResult result = CommandRunner().run(request);
        // Status 0 shows that head could write everything. Had reading stopped at the limit, head
        // would have blocked or died on a closed pipe.
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_FALSE(result.timedOut) << "a full pipe must never stall the child";
        EXPECT_EQ(result.standardOutput.size(), c.outputSize);
        EXPECT_EQ(result.standardError.size(), c.errorSize);
        EXPECT_EQ(result.standardOutputTruncated, c.outputTruncated);
        EXPECT_EQ(result.standardErrorTruncated, c.errorTruncated);
    }
}

TEST(CommandRunner, stopsCommandsThatOutrunTheTimeLimit) {
    struct Case {
        std::string script;
        double grace;
        std::optional<int> exitStatus;
        std::optional<int> signal;
    };
    // An ignored signal stays ignored across exec, so in the second row neither the shell nor its
    // sleep reacts to SIGTERM. In the third, both pipes reach their end at once, which must not be
    // taken for the end of the child.
    const std::vector<Case> cases = {
        {"sleep 30", 10, std::nullopt, SIGTERM},
        {"trap '' TERM; sleep 30", 0.3, std::nullopt, SIGKILL},   // ignores SIGTERM, so it is killed
        {"exec 1>&- 2>&-; sleep 30", 10, std::nullopt, SIGTERM},  // closed its pipes but runs on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CommandRequest request = shell(c.script);
        request.timeLimit = 0.3;
        request.terminationGrace = c.grace;
        const auto start = std::chrono::steady_clock::now();
        const CommandResult result = CommandRunner().run(request);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(result.timedOut);
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.terminatingSignal, c.signal);
        // The margin of 10 ms below the 0.3 s limit allows for timing differences. Where the grace
        // is 10 s, a SIGTERM without effect would end the run after about 10.3 s, still under the
        // upper bound, and it is the signal check above that would show it.
        EXPECT_GE(elapsed, 0.29);
        EXPECT_LT(elapsed, 25.0) << "the child's 30 s sleep was cut short";
    }
}

TEST(CommandRunner, theCombinedOutputLimitCountsBothStreamsAndStopsTheChild) {
    struct Case {
        std::string script;
        std::size_t limit;
        bool exceeded;
    };
    // The sums decide: 600 + 600 = 1200 and 1000 + 25 = 1025 are over 1024, while 1024 on one
    // stream is not. The last child can end by itself with status 0, and its run still counts as
    // failed.
    const std::vector<Case> cases = {
        // Neither stream alone passes the limit; together they do, and the child runs on until stopped.
        {"head -c 600 /dev/zero; head -c 600 /dev/zero >&2; sleep 30", 1024, true},
        {"head -c 1024 /dev/zero; exit 0", 1024, false},   // exactly the limit is accepted
        {"head -c 1000 /dev/zero; head -c 25 /dev/zero >&2", 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CommandRequest request = shell(c.script);
        request.combinedOutputLimit = c.limit;
        // Short, so that a child that does not go on SIGTERM adds only a quarter of a second to
        // the test.
        request.terminationGrace = 0.25;
        const CommandResult result = CommandRunner().run(request);
        EXPECT_EQ(result.outputLimitExceeded, c.exceeded);
        EXPECT_EQ(result.succeeded(), !c.exceeded);
        EXPECT_FALSE(result.timedOut) << "the limit, not the 20 s time limit, ended the run";
    }
}

TEST(CommandRunner, aCancellationStopsTheChildAndEvenOneThatIgnoresTerm) {
    for (const std::string script : {"sleep 30", "trap '' TERM; sleep 30"}) {
        SCOPED_TRACE(script);
        CommandRequest request = shell(script);
        request.terminationGrace = 0.25;
        auto cancellation = std::make_shared<std::atomic<bool>>(false);
        request.cancellation = cancellation;
        // run blocks this thread, so the flag has to be set from another one. The 200 ms give the
        // child time to start and, in the second case, to set its trap. The thread holds its own
        // shared pointer to the flag.
        std::thread canceller([cancellation] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancellation->store(true);
        });
        const CommandResult result = CommandRunner().run(request);
        canceller.join();
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.timedOut);
        EXPECT_FALSE(result.succeeded());
        // Either signal is accepted, because the two scripts end differently: the plain sleep goes
        // on SIGTERM, the other needs SIGKILL.
        EXPECT_TRUE(result.terminatingSignal == SIGTERM || result.terminatingSignal == SIGKILL);
    }
    // Set before the start: the child is stopped at once, never run to its end.
    CommandRequest request = shell("sleep 30");
    request.cancellation = std::make_shared<std::atomic<bool>>(true);
    EXPECT_TRUE(CommandRunner().run(request).cancelled);
}

TEST(CommandRunner, signalsReachTheWholeProcessGroup) {
    // A background child keeps the output pipe open, whether or not the shell waits for it.
    for (const std::string script : {"sleep 30 & echo $!; wait", "sleep 30 & echo $!"}) {
        SCOPED_TRACE(script);
        CommandRequest request = shell(script);
        // In the second script the shell exits at once, but the sleep it left behind still holds
        // the output pipe. The run therefore lasts until the time limit, and the stop has to reach
        // the group although its leader has ended.
        request.timeLimit = 0.3;
        request.terminationGrace = 10;
        const CommandResult result = CommandRunner().run(request);
        EXPECT_TRUE(result.timedOut);
        // atoi stops at the newline after the pid and gives 0 for empty output. The assertion
        // below keeps such a value from being used as a process id.
        const pid_t grandchild = static_cast<pid_t>(std::atoi(result.standardOutput.c_str()));
        ASSERT_GT(grandchild, 0) << result.standardOutput;
        EXPECT_TRUE(endsWithin(grandchild, std::chrono::seconds(10)));
    }
}

TEST(CommandRunner, startsTheChildCleanOfThisProcessesDescriptorsAndSignalState) {
    // A descriptor opened without close-on-exec, a blocked and an ignored signal in the caller.
    const int stray = ::fcntl(::open("/dev/null", O_RDONLY), F_DUPFD, 200);
    ASSERT_GE(stray, 200);
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    // SIGUSR1 is blocked and SIGUSR2 ignored because an exec would hand both states on to the new
    // program. If the runner did not reset them, they would appear in the child's status lines.
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    struct sigaction ignore {}, previousAction {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGUSR2, &ignore, &previousAction);

    // The spawned programs report on themselves: a shell in between would tidy its own state.
    CommandRequest listing;
    listing.executable = "/bin/ls";
    listing.arguments = {"/proc/self/fd"};
    const CommandResult descriptors = CommandRunner().run(listing);
    CommandRequest status;
    status.executable = "/bin/grep";
    status.arguments = {"-E", "^Sig(Blk|Ign)", "/proc/self/status"};
    status.standardInput = "x";   // feeding input blocks SIGPIPE on this thread meanwhile
    const CommandResult signals = CommandRunner().run(status);

    // Put back before the checks, so that a failed assertion that leaves the test early does not
    // leave the signal state changed for the tests that follow.
    sigaction(SIGUSR2, &previousAction, nullptr);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(stray);

    std::istringstream descriptorLines(descriptors.standardOutput);
    std::vector<std::string> open;
    for (std::string line; std::getline(descriptorLines, line);) open.push_back(line);
    EXPECT_FALSE(open.empty());
    // ls also lists the descriptor it opens to read the folder, so the list is not empty even for
    // a clean child. That one gets a low number, far from 200, and cannot be confused with the
    // stray.
    EXPECT_EQ(std::count(open.begin(), open.end(), std::to_string(stray)), 0) << descriptors.standardOutput;

    std::istringstream signalLines(signals.standardOutput);
    std::string sigBlocked, sigIgnored;
    for (std::string line; std::getline(signalLines, line);) {
        if (line.rfind("SigBlk:", 0) == 0) sigBlocked = line;
        else if (line.rfind("SigIgn:", 0) == 0) sigIgnored = line;
    }
    // The child's own mask and dispositions: no standard signal (1 to 31) blocked or ignored.
    // The C library's internal real-time signals are its own business.
    const auto standardSignals = [](const std::string& line) {
        // The value after the tab is a hexadecimal mask in which signal n is bit n - 1. Blocking
        // signal 10, for example, gives 0x200, which the mask 0x7fffffff for bits 0 to 30 keeps.
        return std::stoull(line.substr(line.find('\t') + 1), nullptr, 16) & 0x7fffffffull;
    };
    ASSERT_FALSE(sigBlocked.empty() || sigIgnored.empty()) << signals.standardOutput;
    EXPECT_EQ(standardSignals(sigBlocked), 0u) << sigBlocked;
    EXPECT_EQ(standardSignals(sigIgnored), 0u) << sigIgnored;
}

TEST(CommandRunner, anInterruptGraceSendsIntThenTermThenKill) {
    struct Case {
        std::string script;
        std::optional<int> exitStatus;
        std::optional<int> signal;
        std::string standardOutput;
    };
    // The shell runs its trap once the foreground command has ended, so "INT" is printed promptly
    // because the interrupt reaches sleep as well. The second row ignores that step and falls to
    // SIGTERM, and the third ignores both and is left to SIGKILL.
    const std::vector<Case> cases = {
        // Ends on the interrupt with status 0: still a run that outlived its time.
        {"trap 'echo INT; exit 0' INT; sleep 30", 0, std::nullopt, "INT\n"},
        {"trap '' INT; sleep 30", std::nullopt, SIGTERM, ""},
        {"trap '' INT TERM; sleep 30", std::nullopt, SIGKILL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CommandRequest request = shell(c.script);
        // The steps follow one another: SIGINT at about 0.2 s, SIGTERM at 0.4 s and SIGKILL at 0.6
        // s, each later one sent only if the run is still going.
        request.timeLimit = 0.2;
        request.interruptGrace = 0.2;
        request.terminationGrace = 0.2;
        const CommandResult result = CommandRunner().run(request);
        EXPECT_TRUE(result.timedOut);
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.terminatingSignal, c.signal);
        EXPECT_EQ(result.standardOutput, c.standardOutput);
    }
}

TEST(CommandRunner, onStartedHandsOverThePidAndAPidfdThatOutlivesNoReap) {
    CommandRequest request = shell("cat");
    request.standardInput = "hello";
    pid_t started = 0;
    ProcessHandle kept;
    int calls = 0;
    // The process must still exist while the callback runs, hence the look into /proc. The handle
    // arrives by value and is moved out, so the test can keep it past the end of run.
    request.onStarted = [&](pid_t pid, ProcessHandle handle) {
        ++calls;
        started = pid;
        EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(pid)));
        kept = std::move(handle);
    };
    const CommandResult result = CommandRunner().run(request);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(started, 0);
    EXPECT_EQ(result.standardOutput, "hello");
    ASSERT_TRUE(kept.isValid());
    // Reaped since: the kept pidfd names no process, so nothing can reach one that took the pid.
    EXPECT_FALSE(kept.sendSignal(0));

    // A signal through the handle reaches the child it names.
    CommandRequest sleeper = shell("exec sleep 30");
    sleeper.onStarted = [](pid_t, ProcessHandle handle) { EXPECT_TRUE(handle.sendSignal(SIGKILL)); };
    const CommandResult stopped = CommandRunner().run(sleeper);
    EXPECT_FALSE(stopped.timedOut);
    EXPECT_EQ(stopped.terminatingSignal, SIGKILL);

    CommandRequest missing;
    missing.executable = "/nonexistent/program";
    missing.onStarted = [&](pid_t, ProcessHandle) { ++calls; };
    EXPECT_TRUE(CommandRunner().run(missing).failure.has_value());
    // The count is still the 1 from the first run, as the lambda above shares the same counter.
    EXPECT_EQ(calls, 1) << "a child that never started is never announced";
}
