/*
 * Launches small shell scripts through ChildProcess and checks what comes back: standard error,
 * the way the child ended, its group and environment, and the reasons a launch is refused. A
 * Recorder supplies the callbacks and keeps what they deliver under one mutex, and waitForExit
 * blocks until the exited callback has stored a termination. Where a test must know how far a
 * script has got, the script writes a .part file and renames it, while readWhenPresent polls for
 * the final name.
 */
#include "TorvelCore/Process/ChildProcess.h"

#include "Support/TemporaryFolder.h"
#include "Support/ProcessEnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace torvel;

namespace {

using torvel::testing::endsWithin;

using torvel::testing::TemporaryFolder;

// A shell script the test runs as the child.
std::string script(const TemporaryFolder& folder, const std::string& name, const std::string& body) {
    // The interpreter line lets the file be started directly as a program, and the owner's execute
    // bit in 0700 is needed for that. The result is the script's path, which the tests hand to
    // launch.
    return folder.write(name, "#!/bin/sh\n" + body + "\n", 0700);
}

// What the callbacks saw, in the order they saw it.
class Recorder {
public:
    // The callbacks capture this, so the Recorder has to outlive the child's last callback. The
    // tests declare it before the handle, which makes the handle the first of the two to be
    // destroyed.
    ChildProcess::Callbacks callbacks() {
        ChildProcess::Callbacks callbacks;
        // Bytes are appended because they may come in several calls. A call that finds a
        // termination already stored came too late, and the flag keeps that fact for the test to
        // check afterwards.
        callbacks.standardError = [this](std::string bytes) {
            const std::lock_guard lock(mutex);
            standardError += bytes;
            if (termination) exitedBeforeStandardError = true;
        };
        callbacks.exited = [this](ChildProcess::Termination ended) {
            const std::lock_guard lock(mutex);
            ++exitCount;
            termination = ended;
            changed.notify_all();
        };
        return callbacks;
    }

    // Returns at once when the exit came before the call, since the predicate looks at the stored
    // termination, and returns false when the limit passes. The mutex is not recursive, so a
    // caller takes it only after this returns.
    bool waitForExit(std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [this] { return termination.has_value(); });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::string standardError;
    std::optional<ChildProcess::Termination> termination;
    int exitCount = 0;
    bool exitedBeforeStandardError = false;
};

// Gives the first line once it has text, or an empty string at the deadline. A file that exists
// but is still empty counts as absent and is tried again after 10 ms.
std::string readWhenPresent(const std::string& path, std::chrono::seconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(path);
        std::string content;
        if (file && std::getline(file, content) && !content.empty()) return content;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

} // namespace

TEST(ChildProcess, deliversStandardErrorBeforeTheExitAndReportsHowItEnded) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string body;
        std::string standardError;
        ChildProcess::Termination termination;
    };
    // Termination holds the exit status first and the signal second, and one of the two is empty
    // in each row. The row in pieces pauses 0.1 s between its writes, so "onetwo" has to be put
    // together from output produced at different times.
    const Case cases[] = {
        {"exit status", "printf 'Permission denied (publickey).\\n' >&2; exit 255",
         "Permission denied (publickey).\n", {255, std::nullopt}},
        {"in pieces", "printf one >&2; sleep 0.1; printf two >&2; exit 0", "onetwo", {0, std::nullopt}},
        {"signal", "printf bye >&2; kill -KILL $$", "bye", {std::nullopt, SIGKILL}},
        {"silent", "exit 3", "", {3, std::nullopt}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Recorder recorder;
        const auto launched = ChildProcess::launch(script(folder, "child", testCase.body), {}, std::nullopt,
                                                   recorder.callbacks());
        ASSERT_TRUE(launched.process);
        ASSERT_TRUE(recorder.waitForExit());
        // Held through the comparisons, because the callbacks change these same fields under this
        // mutex.
        const std::lock_guard lock(recorder.mutex);
        EXPECT_EQ(recorder.standardError, testCase.standardError);
        EXPECT_EQ(recorder.termination, testCase.termination);
        EXPECT_FALSE(recorder.exitedBeforeStandardError);
        EXPECT_EQ(recorder.exitCount, 1);
        EXPECT_FALSE(launched.process->isRunning());
        EXPECT_EQ(launched.process->termination(), testCase.termination);
    }
}

TEST(ChildProcess, startsWithNullInputAndOutputInAGroupOfItsOwnWithTheGivenEnvironment) {
    TemporaryFolder folder;
    const std::string report = folder.path() + "/report";
    // The two links are read into variables first, since inside the braces the shell's own output
    // is the report file. $$ still names the main shell within $(...), so the substitution's pipe
    // is not what gets reported. The final exec keeps the pid while sleep replaces the shell.
    const std::string program = script(folder,
        "child", "in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); "
                 "{ echo \"$in\"; echo \"$out\"; cut -d' ' -f5 /proc/$$/stat; "
                 "echo \"$ONLY_VARIABLE\"; echo \"${HOME:-none}\"; } > " + report + ".part; mv " + report + ".part " +
                     report + "; exec sleep 30");
    Recorder recorder;
    // The map replaces the inherited environment, so PATH must be in it for the script to find
    // readlink, cut and mv. HOME is left out on purpose of the last report line, which then reads
    // "none".
    const auto launched = ChildProcess::launch(program, {}, std::map<std::string, std::string>{
                                                                {"ONLY_VARIABLE", "kept"}, {"PATH", "/usr/bin:/bin"}},
                                               recorder.callbacks());
    ASSERT_TRUE(launched.process);
    ASSERT_FALSE(readWhenPresent(report).empty());
    std::ifstream file(report);
    std::string stdinTarget, stdoutTarget, group, variable, home;
    std::getline(file, stdinTarget);
    std::getline(file, stdoutTarget);
    std::getline(file, group);
    std::getline(file, variable);
    std::getline(file, home);
    EXPECT_EQ(stdinTarget, "/dev/null");
    EXPECT_EQ(stdoutTarget, "/dev/null");
    // Field 5 of the stat line is the process group; counting by spaces works here because the
    // script's name, "child", has none. A group equal to the pid means the child leads its own.
    EXPECT_EQ(group, std::to_string(launched.process->pid()));
    EXPECT_EQ(variable, "kept");
    EXPECT_EQ(home, "none");
    EXPECT_TRUE(launched.process->isRunning());

    launched.process->terminate();
    ASSERT_TRUE(recorder.waitForExit());
    EXPECT_EQ(recorder.termination->terminatingSignal, SIGTERM);
    // With no exit status to give, status() yields the signal's number.
    EXPECT_EQ(recorder.termination->status(), SIGTERM);
}

TEST(ChildProcess, terminateReachesTheWholeGroupAndKillsWhatIgnoresIt) {
    TemporaryFolder folder;
    const std::string grandchildFile = folder.path() + "/grandchild";
    // The child ignores SIGTERM; the grandchild, started before the trap, does not. The file that
    // names the grandchild appears only once the trap is set, so the test never terminates early.
    const std::string program = script(folder,
        "child", "sleep 30 & trap '' TERM; echo $! > " + grandchildFile + ".part; mv " + grandchildFile +
                     ".part " + grandchildFile + "; while :; do sleep 0.05; done");
    Recorder recorder;
    const auto launched = ChildProcess::launch(program, {}, std::nullopt, recorder.callbacks());
    ASSERT_TRUE(launched.process);
    const std::string grandchild = readWhenPresent(grandchildFile);
    ASSERT_FALSE(grandchild.empty());
    const pid_t grandchildPid = static_cast<pid_t>(std::stol(grandchild));

    const auto asked = std::chrono::steady_clock::now();
    // SIGTERM ends the grandchild, while the child ignores it and lasts until SIGKILL follows the
    // 0.3 s grace. The lower bound of 250 ms below shows that the grace was really waited out,
    // with 50 ms to spare for timing.
    launched.process->terminate(0.3);
    EXPECT_TRUE(endsWithin(grandchildPid, std::chrono::milliseconds(2000)));
    ASSERT_TRUE(recorder.waitForExit());
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(250));
    EXPECT_EQ(recorder.termination->terminatingSignal, SIGKILL);
}

TEST(ChildProcess, releasingTheHandleEndsARunningChild) {
    TemporaryFolder folder;
    Recorder recorder;
    pid_t pid = 0;
    {
        // The handle lives only to the end of this block, and nothing calls terminate: its
        // destruction alone must send the SIGTERM seen below. The pid is copied out first because
        // the handle is gone by then.
        const auto launched = ChildProcess::launch(script(folder, "child", "exec sleep 30"), {}, std::nullopt,
                                                   recorder.callbacks());
        ASSERT_TRUE(launched.process);
        pid = launched.process->pid();
    }
    ASSERT_TRUE(recorder.waitForExit());
    EXPECT_EQ(recorder.termination->terminatingSignal, SIGTERM);
    EXPECT_TRUE(endsWithin(pid, std::chrono::milliseconds(1000)));
}

TEST(ChildProcess, failsToLaunchWithoutRunningAnything) {
    TemporaryFolder folder;
    const std::string notExecutable = folder.path() + "/plain";
    std::ofstream(notExecutable) << "#!/bin/sh\nexit 0\n";
    ::chmod(notExecutable.c_str(), 0600);
    struct Case {
        const char* name;
        std::string executable;
        std::optional<std::map<std::string, std::string>> environment;
        CommandFailure failure;
    };
    // The folder used as PATH holds no sh, so the second row fails even though this process could
    // find one on its own PATH. A name such as "A=B" cannot be passed on, because the first '='
    // ends the name in an environment entry.
    const Case cases[] = {
        {"missing path", folder.path() + "/missing", std::nullopt, CommandFailure::executableNotFound},
        {"not on the environment's PATH", "sh", std::map<std::string, std::string>{{"PATH", folder.path()}},
         CommandFailure::executableNotFound},
        {"not executable", notExecutable, std::nullopt, CommandFailure::notExecutable},
        {"variable name with '='", "/bin/sh", std::map<std::string, std::string>{{"A=B", "c"}},
         CommandFailure::invalidArgument},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool called = false;
        ChildProcess::Callbacks callbacks;
        // A refused launch is reported by its return value alone, so the exited callback must stay
        // silent.
        callbacks.exited = [&called](ChildProcess::Termination) { called = true; };
        const auto launched = ChildProcess::launch(testCase.executable, {}, testCase.environment, callbacks);
        EXPECT_FALSE(launched.process);
        EXPECT_EQ(launched.failure, testCase.failure);
        EXPECT_FALSE(called);
    }
}

TEST(ChildProcess, findsABareNameOnTheEnvironmentsPath) {
    TemporaryFolder folder;
    script(folder, "skerrow-probe", "echo \"found $1\" >&2");
    Recorder recorder;
    // The relative PATH entry comes first and must not stop the search from reaching the absolute
    // folder after it. The script echoes $1, which shows that the argument list starts after the
    // program name.
    const auto launched = ChildProcess::launch("skerrow-probe", {"it"},
                                               std::map<std::string, std::string>{{"PATH", "relative:" + folder.path()}},
                                               recorder.callbacks());
    ASSERT_TRUE(launched.process);
    EXPECT_EQ(launched.process->executablePath(), folder.path() + "/skerrow-probe");
    ASSERT_TRUE(recorder.waitForExit());
    const std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(recorder.standardError, "found it\n");
}
