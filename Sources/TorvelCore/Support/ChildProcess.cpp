/*
 * Starts a program in a process group of its own, with a pipe on its standard error, and follows
 * it from a detached watcher thread until it is reaped. The ChildProcess object and the watcher
 * meet in one shared block, whose mutex guards the exit result and the kill deadline. Terminating
 * sends SIGTERM at once and leaves a later SIGKILL to the watcher, so the caller does not wait.
 * Output is delivered in chunks as it arrives, and the exit callback comes last.
 */
#include "TorvelCore/Support/ChildProcess.h"

#include "TorvelCore/Support/ExecutableLookup.h"
#include "TorvelCore/Support/SteadyDuration.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// Given to the child as it stands when the caller passes no environment.
extern char** environ;

namespace torvel {
namespace {
using Clock = std::chrono::steady_clock;
} // namespace

// Owned jointly by the ChildProcess object and the watcher thread, so it outlives whichever goes
// first, and its descriptors close only when both have let go.
struct ChildProcess::Shared {
    pid_t pid = 0;
    // Used by the watcher thread only.
    int errorRead = -1;
    int exitWatch = -1;   // a pidfd; -1 where the kernel has none, and the exit is polled for
    Callbacks callbacks;
    // Written by `terminate` to wake the watcher when a kill deadline is set.
    int wake = -1;

    mutable std::mutex mutex;
    // Reaping happens under the mutex and signals are sent only before it, so a signal never
    // reaches a process that took over the pid.
    bool reaped = false;
    // Set in the same locked step as `reaped`, so a holder of the mutex never sees one without the
    // other.
    std::optional<Termination> termination;
    // Present from the first `terminate` on and only ever moved earlier; the destructor takes its
    // presence to mean that the child has already been asked to end.
    std::optional<Clock::time_point> killDeadline;
    bool killSent = false;

    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared() {
        for (const int descriptor : {errorRead, exitWatch, wake}) {
            if (descriptor >= 0) ::close(descriptor);
        }
    }

    // Under the mutex: the group first, the child alone should it have left the group.
    void signalGroup(int signal) const {
        // A negative pid addresses the process group of that number, which is the child's own pid
        // because it is spawned as the leader of a new group.
        if (::kill(-pid, signal) != 0) ::kill(pid, signal);
    }
};

namespace {

constexpr std::size_t chunkSize = 64 * 1024;

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A C string ends at its first NUL, so a text holding one would reach the child cut short. A name
// with "=" would be split in the wrong place: "A=B" with the value "c" would arrive as A set to
// "B=c".
bool isValidCommandLine(const std::string& executable, const std::vector<std::string>& arguments,
                        const std::optional<std::map<std::string, std::string>>& environment) {
    if (holdsNul(executable) || std::any_of(arguments.begin(), arguments.end(), holdsNul)) return false;
    if (environment) {
        for (const auto& [name, value] : *environment) {
            if (name.empty() || name.find('=') != std::string::npos || holdsNul(name) || holdsNul(value)) return false;
        }
    }
    return true;
}

CommandFailure failureForSpawnError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return CommandFailure::executableNotFound;
    case EACCES:
    case EPERM:
    case ENOEXEC: return CommandFailure::notExecutable;
    default: return CommandFailure::couldNotStart;
    }
}

ChildProcess::Launch failed(CommandFailure failure, int error = 0) { return {nullptr, failure, error}; }

// Owns the two records posix_spawn reads and destroys only those that were initialised. `prepare`
// has to return 0 before they are used.
class SpawnSetup {
public:
    SpawnSetup() {
        actionsReady = ::posix_spawn_file_actions_init(&actions) == 0;
        attributesReady = ::posix_spawnattr_init(&attributes) == 0;
    }
    ~SpawnSetup() {
        if (actionsReady) ::posix_spawn_file_actions_destroy(&actions);
        if (attributesReady) ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Null device in and out, the pipe as standard error, nothing else inherited; a process group
    // of its own, an empty signal mask and default dispositions whatever this thread has.
    int prepare(int errorWrite) {
        if (!actionsReady || !attributesReady) return ENOMEM;
        int setup = ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (setup == 0) setup = ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // The child carries these actions out in the order they were added, so the pipe must be
        // copied onto standard error before everything above it is closed.
        if (setup == 0) setup = ::posix_spawn_file_actions_adddup2(&actions, errorWrite, STDERR_FILENO);
        if (setup == 0) setup = ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        sigset_t noSignals, allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        if (setup == 0) {
            // The group, mask and disposition set below take effect only when their flags are set
            // here.
            setup = ::posix_spawnattr_setflags(
                &attributes, static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
        }
        if (setup == 0) setup = ::posix_spawnattr_setpgroup(&attributes, 0);
        if (setup == 0) setup = ::posix_spawnattr_setsigmask(&attributes, &noSignals);
        // An ignored signal stays ignored across an exec, so a child that inherited an ignored
        // SIGTERM would not react to `terminate`.
        if (setup == 0) setup = ::posix_spawnattr_setsigdefault(&attributes, &allSignals);
        return setup;
    }

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

private:
    bool actionsReady = false;
    bool attributesReady = false;
};

// The descriptor turns readable when the process ends, so one poll can wait for exit and output
// together. A failed call gives -1 as well and leads to the same timed checks as a missing system
// call.
int openProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Rounded up, so that poll does not return just short of the deadline and spin on a zero timeout:
// 0.4 ms left gives 1. A wait beyond INT_MAX is capped, and the next round works out the rest.
int millisecondsUntil(Clock::time_point deadline) {
    const auto now = Clock::now();
    if (deadline <= now) return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
}

enum class ReadOutcome { bytes, nothingYet, closed };

// Makes a single read. End of file or a real error closes the descriptor and sets the caller's
// variable to -1, which takes it out of later polls and keeps it from being closed twice.
ReadOutcome readInto(int& descriptor, std::string& chunk) {
    char buffer[chunkSize];
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count > 0) {
        chunk.assign(buffer, static_cast<std::size_t>(count));
        return ReadOutcome::bytes;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return ReadOutcome::nothingYet;
    ::close(descriptor);
    descriptor = -1;
    return ReadOutcome::closed;
}

template <typename Callback, typename Value>
void deliver(const Callback& callback, Value value) {
    if (!callback) return;
    // A throwing callback must not end the program from a thread nobody joins.
    try {
        callback(std::move(value));
    } catch (...) {
    }
}

} // namespace

// Runs on the watcher thread. Each round waits for output, exit, a wake or the deadline, and the
// loop ends only once the child is reaped. Callbacks are called without the mutex held, so they
// may themselves ask for the state or call `terminate`.
void ChildProcess::watch(const std::shared_ptr<Shared>& shared) {
    const auto readOnce = [&shared]() {
        std::string chunk;
        const ReadOutcome outcome = readInto(shared->errorRead, chunk);
        if (outcome == ReadOutcome::bytes) deliver(shared->callbacks.standardError, std::move(chunk));
        return outcome;
    };

    for (;;) {
        int timeout = -1;
        {
            const std::lock_guard lock(shared->mutex);
            // Once SIGKILL is sent the deadline no longer counts; an expired one would otherwise
            // make every poll return at once.
            if (shared->killDeadline && !shared->killSent) timeout = millisecondsUntil(*shared->killDeadline);
        }
        // Without a pidfd no descriptor reports the exit, so a wait lasts at most 20 ms: no
        // deadline gives 20, a deadline 5 ms away gives 5.
        if (shared->exitWatch < 0) timeout = timeout < 0 ? 20 : std::min(timeout, 20);

        pollfd watched[3];
        nfds_t count = 0;
        // Slots depend on which descriptors are still open: the exit watch sits in slot 1 at first
        // and in slot 0 once the error pipe has closed. -1 marks one that is not polled.
        int errorSlot = -1, exitSlot = -1;
        if (shared->errorRead >= 0) {
            errorSlot = static_cast<int>(count);
            watched[count++] = pollfd{shared->errorRead, POLLIN, 0};
        }
        if (shared->exitWatch >= 0) {
            exitSlot = static_cast<int>(count);
            watched[count++] = pollfd{shared->exitWatch, POLLIN, 0};
        }
        const int wakeSlot = static_cast<int>(count);
        watched[count++] = pollfd{shared->wake, POLLIN, 0};

        if (::poll(watched, count, timeout) < 0 && errno != EINTR) {
            // Nothing sensible is left to wait on; fall back to looking again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Hang-up and error count as readable too, since it is the read that follows which notices
        // the end of the pipe and closes it.
        const short readable = POLLIN | POLLHUP | POLLERR | POLLNVAL;
        if (watched[wakeSlot].revents & POLLIN) {
            std::uint64_t ignored = 0;
            // Reading sets the eventfd back to zero; left unread it would end every later poll at
            // once. The number does not matter, as the next round reads the deadline itself.
            [[maybe_unused]] const ssize_t drained = ::read(shared->wake, &ignored, sizeof ignored);
        }
        if (errorSlot >= 0 && (watched[errorSlot].revents & readable)) readOnce();

        bool ended = false;
        if (exitSlot < 0 || (watched[exitSlot].revents & readable)) {
            const std::lock_guard lock(shared->mutex);
            int status = 0;
            pid_t waited = 0;
            do {
                // WNOHANG returns at once while the child still runs, so the mutex is not held for
                // the length of its life.
                waited = ::waitpid(shared->pid, &status, WNOHANG);
            } while (waited < 0 && errno == EINTR);
            if (waited == shared->pid) {
                Termination termination;
                if (WIFEXITED(status)) termination.exitStatus = WEXITSTATUS(status);
                else if (WIFSIGNALED(status)) termination.terminatingSignal = WTERMSIG(status);
                shared->termination = termination;
                ended = true;
            } else if (waited < 0) {
                // Reaped behind our back (SIGCHLD ignored): how it ended is unknown.
                shared->termination = Termination{};
                ended = true;
            }
            shared->reaped = ended;
        }
        if (!ended) {
            const std::lock_guard lock(shared->mutex);
            // The clock is asked again because output or a wake can end the poll well before the
            // deadline.
            if (shared->killDeadline && !shared->killSent && Clock::now() >= *shared->killDeadline) {
                shared->signalGroup(SIGKILL);
                shared->killSent = true;
            }
            continue;
        }

        // What the child wrote just before it ended; bounded, as processes it started may go on writing.
        for (int pass = 0; pass < 64 && shared->errorRead >= 0; ++pass) {
            // At most 64 reads of 64 KiB, so up to 4 MiB; an empty or closed pipe ends the loop
            // sooner.
            if (readOnce() != ReadOutcome::bytes) break;
        }
        if (shared->errorRead >= 0) {
            ::close(shared->errorRead);
            shared->errorRead = -1;
        }
        std::optional<Termination> termination;
        {
            const std::lock_guard lock(shared->mutex);
            // Copied out so that the callback runs without the mutex; a callback asking for
            // `termination` would otherwise lock it a second time on the same thread.
            termination = shared->termination;
        }
        deliver(shared->callbacks.exited, termination.value_or(Termination{}));
        return;
    }
}

// Checks the texts, finds the executable and opens the pipe and the wake descriptor before it
// spawns, so a failure up to there leaves no process behind. A failed Launch carries no process
// but a reason and, for a system error, its number.
ChildProcess::Launch ChildProcess::launch(const std::string& executable, const std::vector<std::string>& arguments,
                                          const std::optional<std::map<std::string, std::string>>& environment,
                                          Callbacks callbacks) {
    try {
        if (!isValidCommandLine(executable, arguments, environment)) return failed(CommandFailure::invalidArgument);
        const ExecutableLookup located = ExecutableLookup::find(executable, environment);
        if (located.failure) return failed(*located.failure);

        std::vector<char*> argv;
        argv.reserve(arguments.size() + 2);
        // The child sees the name as the caller wrote it, while the path found by the lookup is
        // what gets started. posix_spawn asks for non-const pointers but leaves the strings
        // unchanged.
        argv.push_back(const_cast<char*>(executable.c_str()));
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        std::vector<std::string> environmentLines;
        std::vector<char*> envp;
        if (environment) {
            environmentLines.reserve(environment->size());
            for (const auto& [name, value] : *environment) environmentLines.push_back(name + "=" + value);
            // Pointers are taken only when every line is in place, because a vector that grows
            // moves its strings and, with short ones, the text inside them.
            for (std::string& line : environmentLines) envp.push_back(line.data());
            envp.push_back(nullptr);
        }

        auto shared = std::make_shared<Shared>();
        // Close-on-exec, so a child another thread starts at the same moment never holds our ends.
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return failed(CommandFailure::couldNotStart, errno);
        // From here on the shared block closes the read end on every way out; only the write end
        // has to be closed by hand.
        shared->errorRead = ends[0];
        const int errorWrite = ends[1];
        shared->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (shared->wake < 0) {
            // Saved first, as the close that follows may change errno.
            const int error = errno;
            ::close(errorWrite);
            return failed(CommandFailure::couldNotStart, error);
        }

        SpawnSetup setup;
        if (const int prepared = setup.prepare(errorWrite); prepared != 0) {
            ::close(errorWrite);
            return failed(CommandFailure::couldNotStart, prepared);
        }
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, located.path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                                          environment ? envp.data() : environ);
        ::close(errorWrite);
        // The parent's write end is already closed here, for while it stayed open the pipe would
        // never report its end. posix_spawn returns the error number as its result, so errno is
        // not read.
        if (spawned != 0) return failed(failureForSpawnError(spawned), spawned);

        shared->pid = pid;
        // With a blocking read end, the last reads after the exit could hang on a process that
        // still holds the pipe open.
        const int flags = ::fcntl(shared->errorRead, F_GETFL);
        if (flags >= 0) ::fcntl(shared->errorRead, F_SETFL, flags | O_NONBLOCK);
        shared->exitWatch = openProcessDescriptor(pid);
        // The watcher reads the callbacks, the pid and its descriptors without the mutex, so all
        // of them must be set before the thread starts.
        shared->callbacks = std::move(callbacks);

        try {
            std::thread([shared] { watch(shared); }).detach();
        } catch (...) {
            // No watcher, so nobody would reap it: end it here.
            shared->signalGroup(SIGKILL);
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // No callback is called on this path; the failed Launch is the only report.
            return failed(CommandFailure::couldNotStart, EAGAIN);
        }
        return {std::shared_ptr<ChildProcess>(new ChildProcess(pid, located.path, std::move(shared))), std::nullopt, 0};
    } catch (...) {
        return failed(CommandFailure::couldNotStart, ENOMEM);
    }
}

ChildProcess::ChildProcess(pid_t pid, std::string path, std::shared_ptr<Shared> shared)
    : childPid(pid), path(std::move(path)), shared(std::move(shared)) {}

// A child nobody has asked to end is asked now, with the default grace; an earlier `terminate`
// keeps the grace it was given. Nothing waits here, as the watcher holds its own share of the
// state and goes on until the child is reaped.
ChildProcess::~ChildProcess() {
    bool asked = false;
    {
        const std::lock_guard lock(shared->mutex);
        asked = shared->killDeadline.has_value();
    }
    // Called after the lock is released, since `terminate` takes the same mutex.
    if (!asked) terminate();
}

// Stays true until the watcher has reaped the child, which may be a moment after it really ended.
bool ChildProcess::isRunning() const {
    const std::lock_guard lock(shared->mutex);
    return !shared->reaped;
}

std::optional<ChildProcess::Termination> ChildProcess::termination() const {
    const std::lock_guard lock(shared->mutex);
    return shared->termination;
}

void ChildProcess::terminate(double grace) {
    const std::lock_guard lock(shared->mutex);
    if (shared->reaped) return;
    shared->signalGroup(SIGTERM);
    const auto deadline = Clock::now() + steadyDuration(grace);
    // A repeated call sends SIGTERM again but can only bring the kill forward: after a grace of 5,
    // a call with 2 right away shortens the wait, and one with 10 leaves it alone.
    if (!shared->killDeadline || deadline < *shared->killDeadline) shared->killDeadline = deadline;
    const std::uint64_t one = 1;
    // The watcher may be in a poll without a time limit and would not notice the new deadline. The
    // eventfd keeps the wake until it is read, so one written between two polls is not lost.
    [[maybe_unused]] const ssize_t written = ::write(shared->wake, &one, sizeof one);
}

} // namespace torvel
