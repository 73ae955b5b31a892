/*
 * Starts real child processes and checks that a watch reports the end of one through the event
 * loop, can signal it, and tells it from another process with the same pid. Processes are named by
 * pid plus start time, and the tests read that name while the child is still unreaped, so the pid
 * cannot have passed on. The last test asks the liveness probe about a process whose parent ended.
 */
#include "Torvel/Liveness/ProcessExitWatch.h"

#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace torvel;
using torvel::testing::runEventLoopFor;
using torvel::testing::runEventLoopUntil;

namespace {

// Gives back the child's pid, or -1 when it could not be started, which the callers' ASSERT_GT
// catches. `argv` is held by value because posix_spawnp wants writable strings that last through
// the call; it must hold at least the program's name.
pid_t spawn(std::vector<std::string> argv) {
    std::vector<char*> raw;
    for (std::string& argument : argv) raw.push_back(argument.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return -1;
    return pid;
}

ProcessIdentity identityOf(pid_t pid) {
    return {static_cast<std::int32_t>(pid), ProcessLiveness::system().reader().startTime(pid)};
}

} // namespace

TEST(ProcessExitWatch, firesOnceWhenAKilledChildIsReapedOrLeftAZombie) {
    for (const bool reap : {true, false}) {
        const pid_t child = spawn({"sleep", "600"});
        ASSERT_GT(child, 0);
        int fired = 0;
        ProcessExitWatch watch(identityOf(child), [&] { ++fired; });
        ASSERT_TRUE(watch.hasDescriptor());
        runEventLoopFor(0.05);
        EXPECT_EQ(fired, 0) << "a running process";
        ::kill(child, SIGKILL);
        // waitpid blocks until the kill has taken effect, so in this pass the pid is gone before
        // the loop runs; in the other the child is left a zombie.
        if (reap) ::waitpid(child, nullptr, 0);
        EXPECT_TRUE(runEventLoopUntil([&] { return fired == 1; }, 5)) << (reap ? "reaped" : "zombie");
        if (!reap) {
            EXPECT_FALSE(ProcessLiveness::system().isLive(identityOf(child))) << "a zombie is not live";
        }
        runEventLoopFor(0.05);
        EXPECT_EQ(fired, 1);
        if (!reap) ::waitpid(child, nullptr, 0);
    }
}

TEST(ProcessExitWatch, signalsTheWatchedProcessThroughItsDescriptor) {
    const pid_t child = spawn({"sleep", "600"});
    ASSERT_GT(child, 0);
    bool fired = false;
    ProcessExitWatch watch(identityOf(child), [&] { fired = true; });
    ASSERT_TRUE(watch.sendSignal(SIGTERM));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(runEventLoopUntil([&] { return fired; }, 5));
}

TEST(ProcessExitWatch, firesAtOnceForAPidThatAlreadyBelongsToAnotherProcess) {
    const pid_t child = spawn({"sleep", "600"});
    ASSERT_GT(child, 0);
    ProcessIdentity earlier = identityOf(child);
    ASSERT_TRUE(earlier.startTime);
    // Same pid, start time 30 seconds earlier: this names a process that is gone, although the
    // child holding the pid still runs.
    earlier.startTime = *earlier.startTime - std::chrono::seconds(30);
    bool fired = false;
    ProcessExitWatch watch(earlier, [&] { fired = true; });
    EXPECT_FALSE(watch.sendSignal(SIGTERM)) << "never the later owner of the pid";
    EXPECT_TRUE(runEventLoopUntil([&] { return fired; }, 5));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(ProcessExitWatch, seesAnOrphanHandedOnWhenItsShellEnds) {
    // The shell starts a sleeper in the background and ends; the sleeper lives on under another parent.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t shell = spawn({"sh", "-c", "sleep 600 & echo $! >&" + std::to_string(pipeEnds[1])});
    ASSERT_GT(shell, 0);
    ::close(pipeEnds[1]);
    // The sleeper inherits the pipe's write end too, so reading to end of file would last its 600
    // seconds; one read returns once echo has written. The zeroed last byte ends the text for
    // atoi.
    char buffer[32] = {};
    ASSERT_GT(::read(pipeEnds[0], buffer, sizeof buffer - 1), 0);
    ::close(pipeEnds[0]);
    const pid_t sleeper = static_cast<pid_t>(std::atoi(buffer));
    const ProcessIdentity shellIdentity = identityOf(shell);
    const ProcessIdentity sleeperIdentity = identityOf(sleeper);
    ::waitpid(shell, nullptr, 0);

    const ProcessProbeAnswer answer = ProcessLiveness::system().probe(sleeperIdentity, shellIdentity);
    EXPECT_TRUE(answer.isLive);
    EXPECT_TRUE(answer.isReparentedOrphan);
    // Without a parent to compare with, the same sleeper is not reported as an orphan.
    EXPECT_FALSE(ProcessLiveness::system().probe(sleeperIdentity, std::nullopt).isReparentedOrphan);
    ::kill(sleeper, SIGKILL);
}
