/*
 * Runs one child for as long as it lives. `launch` makes the pipes, spawns the child and starts a
 * detached watcher thread; the thread and the `ChildProcess` handle own one `Shared` block
 * together, so either may go first. The watcher alone reads the output, reaps the child and sends
 * the delayed SIGKILL, while the handle's methods signal, query and write from the callers'
 * threads. What both sides change sits under `Shared::mutex`, and an eventfd interrupts the
 * watcher's poll when `terminate` sets a deadline.
 */
#include "TorvelCore/Process/ChildProcess.h"

#include "TorvelCore/Process/ChildSpawn.h"
#include "TorvelCore/Process/SigpipeShield.h"
#include "TorvelCore/Support/SteadyDuration.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace torvel {
namespace {
using Clock = std::chrono::steady_clock;
using ReadOutcome = ChildSpawn::ReadOutcome;

// The writing end of the child's standard input; closed when the last writer lets it go, so a
// close never pulls the descriptor from under a write in progress.
struct InputEnd {
    int descriptor = -1;
    explicit InputEnd(int descriptor) : descriptor(descriptor) {}
    ~InputEnd() { ::close(descriptor); }
    InputEnd(const InputEnd&) = delete;
    InputEnd& operator=(const InputEnd&) = delete;
};

} // namespace

// Whatever the watcher reads without the lock (pid, descriptors, callbacks) is set before its
// thread starts. The descriptors close when the last owner lets go, which also cleans up after a
// launch that fails halfway.
struct ChildProcess::Shared {
    pid_t pid = 0;
    // Used by the watcher thread only.
    int outputRead = -1;
    int errorRead = -1;
    int exitWatch = -1;   // a pidfd; -1 where the kernel has none, and the exit is polled for
    Callbacks callbacks;
    // Written by `terminate` to wake the watcher when a kill deadline is set.
    int wake = -1;

    mutable std::mutex mutex;
    // Reaping happens under the mutex and signals are sent only before it, so a signal never
    // reaches a process that took over the pid.
    bool reaped = false;
    std::optional<Termination> termination;
    // Being set also records that a stop was asked for, which the handle's destructor checks.
    std::optional<Clock::time_point> killDeadline;
    bool killSent = false;
    // Null when no pipe was asked for or once the input has been closed; a writer takes its own
    // copy under the mutex.
    std::shared_ptr<InputEnd> input;
    mutable std::condition_variable reapedSignal;

    // Held for a whole write, so two writers' bytes never interleave in the pipe.
    std::mutex inputWriting;

    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    ~Shared() {
        for (const int descriptor : {outputRead, errorRead, exitWatch, wake}) {
            if (descriptor >= 0) ::close(descriptor);
        }
    }

    // Under the mutex.
    void signalGroup(int signal) const { ChildSpawn::signalGroup(pid, signal); }
};

namespace {

ChildProcess::Launch failed(CommandFailure failure, int error = 0) { return {nullptr, failure, error}; }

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

// Each round works out a timeout, polls, reads at most one chunk per pipe, then tries to reap.
// Only a reaped child leads past the `continue`, to the last output, the closing of the pipes and
// the `exited` callback.
void ChildProcess::watch(const std::shared_ptr<Shared>& shared) {
    // One chunk from one of the two output pipes; the pipe is closed at its end.
    const auto readOnce = [](int& descriptor, const std::function<void(std::string)>& callback) {
        std::string chunk;
        const ReadOutcome outcome = ChildSpawn::readChunk(descriptor, chunk);
        if (outcome == ReadOutcome::bytes) deliver(callback, std::move(chunk));
        if (outcome == ReadOutcome::closed) {
            ::close(descriptor);
            // With -1 the next round leaves this pipe out of the poll; a pipe at its end stays
            // ready and would make the loop spin.
            descriptor = -1;
        }
        return outcome;
    };
    const auto readOutput = [&] { return readOnce(shared->outputRead, shared->callbacks.standardOutput); };
    const auto readError = [&] { return readOnce(shared->errorRead, shared->callbacks.standardError); };

    for (;;) {
        // No limit unless a kill is pending. Once SIGKILL is sent the deadline no longer counts,
        // else its timeout of 0 would keep the loop busy until the child is reaped.
        int timeout = -1;
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->killDeadline && !shared->killSent) timeout = ChildSpawn::millisecondsUntil(*shared->killDeadline);
        }
        // Without a pidfd the exit wakes nothing, so the wait is capped: no deadline gives 20 ms,
        // one 5000 ms away gives 20, one 7 ms away gives 7.
        if (shared->exitWatch < 0) timeout = timeout < 0 ? 20 : std::min(timeout, 20);

        // Filled without gaps, so a slot depends on what is still open: with output closed but
        // error and pidfd open, error is 0, exit 1, wake 2 and the count 3. A slot of -1 means not
        // watched.
        pollfd watched[4];
        nfds_t count = 0;
        int outputSlot = -1, errorSlot = -1, exitSlot = -1;
        if (shared->outputRead >= 0) {
            outputSlot = static_cast<int>(count);
            watched[count++] = pollfd{shared->outputRead, POLLIN, 0};
        }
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

        // After a failed or interrupted poll the `revents` are still the 0 set above, so no pipe
        // is read on stale results.
        if (::poll(watched, count, timeout) < 0 && errno != EINTR) {
            // Nothing sensible is left to wait on; fall back to looking again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A pipe whose writers are gone may report only POLLHUP; it must still be read for its end
        // to be noticed.
        const short readable = POLLIN | POLLHUP | POLLERR | POLLNVAL;
        if (watched[wakeSlot].revents & POLLIN) {
            std::uint64_t ignored = 0;
            // Reading sets the eventfd's counter back to 0; otherwise the next poll would return
            // at once.
            [[maybe_unused]] const ssize_t drained = ::read(shared->wake, &ignored, sizeof ignored);
        }
        // One chunk a round, so a child that floods one pipe holds up neither the other pipe nor
        // the check for its exit.
        if (outputSlot >= 0 && (watched[outputSlot].revents & readable)) readOutput();
        if (errorSlot >= 0 && (watched[errorSlot].revents & readable)) readError();

        bool ended = false;
        if (exitSlot < 0 || (watched[exitSlot].revents & readable)) {
            const std::lock_guard lock(shared->mutex);
            int status = 0;
            pid_t waited = 0;
            do {
                // WNOHANG because the mutex is held: a blocking wait would lock out `terminate`,
                // the very call that could end the child. The result is 0 while the child still
                // runs.
                waited = ::waitpid(shared->pid, &status, WNOHANG);
            } while (waited < 0 && errno == EINTR);
            if (waited == shared->pid) {
                Termination termination;
                // An exit with status 3 sets only `exitStatus` to 3; a death by SIGKILL sets only
                // `terminatingSignal` to 9.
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
            // Checked under the same lock as `reaped` and in a round that found the child not yet
            // reaped, so the pid still belongs to it.
            if (shared->killDeadline && !shared->killSent && Clock::now() >= *shared->killDeadline) {
                shared->signalGroup(SIGKILL);
                shared->killSent = true;
            }
            continue;
        }
        // Waiters wake before the remaining output is read, so `waitForExit` can return before the
        // last output chunk and before `exited` has run.
        shared->reapedSignal.notify_all();

        // What the child wrote just before it ended; bounded, as processes it started may go on writing.
        for (int pass = 0; pass < 64 && shared->outputRead >= 0; ++pass) {
            // At most 64 chunks of 64 KiB, so 4 MiB a pipe. The descriptors are non-blocking, so
            // an empty pipe that a grandchild still holds open ends the loop instead of stalling
            // it.
            if (readOutput() != ReadOutcome::bytes) break;
        }
        for (int pass = 0; pass < 64 && shared->errorRead >= 0; ++pass) {
            if (readError() != ReadOutcome::bytes) break;
        }
        for (int* descriptor : {&shared->outputRead, &shared->errorRead}) {
            if (*descriptor >= 0) {
                ::close(*descriptor);
                *descriptor = -1;
            }
        }
        std::optional<Termination> termination;
        {
            const std::lock_guard lock(shared->mutex);
            termination = shared->termination;
            // Nobody reads any more: a write still waiting on a full pipe gets EPIPE once it is gone.
            shared->input.reset();
        }
        // Called with the mutex released, so the callback may itself use the handle, for example
        // `termination` or `closeInput`.
        deliver(shared->callbacks.exited, termination.value_or(Termination{}));
        return;
    }
}

// The order matters: pipes and eventfd first, as their failure needs no child cleaned up; then the
// spawn; then everything the watcher reads; the thread last.
ChildProcess::Launch ChildProcess::launch(const std::string& executable, const std::vector<std::string>& arguments,
                                          const std::optional<std::map<std::string, std::string>>& environment,
                                          Callbacks callbacks, Options options) {
    try {
        auto shared = std::make_shared<Shared>();
        // Close-on-exec, so a child another thread starts at the same moment never holds our ends.
        // Each end the child gets is closed here once it has it.
        int childEnds[3] = {-1, -1, -1};
        // Sets each end to -1 after closing it, so a second call cannot close a number that has
        // since been given to something else.
        const auto closeChildEnds = [&childEnds] {
            for (int& end : childEnds) {
                if (end >= 0) ::close(end);
                end = -1;
            }
        };
        const auto makePipe = [](int& readEnd, int& writeEnd) {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) return false;
            readEnd = ends[0];
            writeEnd = ends[1];
            return true;
        };
        int inputWrite = -1;
        bool piped = makePipe(shared->errorRead, childEnds[2]);
        // The `&&` chain stops at the first pipe that fails, so `errno` still tells of that one
        // below. The callback is tested here, before `callbacks` is moved into `shared`.
        if (piped && callbacks.standardOutput) piped = makePipe(shared->outputRead, childEnds[1]);
        if (piped && options.pipedInput) piped = makePipe(childEnds[0], inputWrite);
        if (inputWrite >= 0) shared->input = std::make_shared<InputEnd>(inputWrite);
        if (!piped) {
            // Saved first, since closing descriptors may change `errno`.
            const int error = errno;
            closeChildEnds();
            return failed(CommandFailure::couldNotStart, error);
        }
        // Non-blocking, so neither the wake-up write in `terminate` nor the watcher's read of it
        // can stall.
        shared->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (shared->wake < 0) {
            const int error = errno;
            closeChildEnds();
            return failed(CommandFailure::couldNotStart, error);
        }

        ChildSpawn spawn;
        try {
            spawn = ChildSpawn::start(executable, arguments, environment, options.workingDirectory,
                                      {childEnds[0], childEnds[1], childEnds[2]});
        } catch (...) {
            closeChildEnds();
            throw;
        }
        // Needed for more than tidiness: while this process held a writing end of an output pipe,
        // the watcher would never see that pipe end.
        closeChildEnds();
        if (spawn.failure) return failed(*spawn.failure, spawn.startError);
        const pid_t pid = spawn.pid;

        shared->pid = pid;
        // Set on the reading ends alone. O_NONBLOCK passed to `pipe2` would also reach the child's
        // ends, and many programs do not expect EAGAIN on their standard streams.
        for (const int descriptor : {shared->outputRead, shared->errorRead}) {
            if (descriptor < 0) continue;
            const int flags = ::fcntl(descriptor, F_GETFL);
            if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
        }
        shared->exitWatch = ChildSpawn::openExitWatch(pid);
        shared->callbacks = std::move(callbacks);

        try {
            // The lambda copies the shared pointer, which keeps `Shared` alive after the handle is
            // gone.
            std::thread([shared] { watch(shared); }).detach();
        } catch (...) {
            // No watcher, so nobody would reap it: end it here.
            shared->signalGroup(SIGKILL);
            // A blocking wait is fine here because SIGKILL cannot be caught; without it the child
            // would stay a zombie.
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return failed(CommandFailure::couldNotStart, EAGAIN);
        }
        auto process = std::shared_ptr<ChildProcess>(new ChildProcess(pid, std::move(spawn.path), std::move(shared)));
        return {std::move(process), std::nullopt, 0};
    } catch (...) {
        return failed(CommandFailure::couldNotStart, ENOMEM);
    }
}

ChildProcess::ChildProcess(pid_t pid, std::string path, std::shared_ptr<Shared> shared)
    : childPid(pid), path(std::move(path)), shared(std::move(shared)) {}

// Does not wait for the child: the watcher goes on and reaps it. A stop already asked for is left
// alone, so releasing the handle after `terminate(30)` keeps the 30 seconds rather than cutting
// them to the default 5.
ChildProcess::~ChildProcess() {
    bool asked = false;
    {
        const std::lock_guard lock(shared->mutex);
        asked = shared->killDeadline.has_value();
    }
    if (!asked) terminate();
}

bool ChildProcess::isRunning() const {
    const std::lock_guard lock(shared->mutex);
    return !shared->reaped;
}

// Empty until the child is reaped. A value with both fields empty means it ended but how is
// unknown.
std::optional<ChildProcess::Termination> ChildProcess::termination() const {
    const std::lock_guard lock(shared->mutex);
    return shared->termination;
}

bool ChildProcess::waitForExit(double seconds) const {
    std::unique_lock lock(shared->mutex);
    // The predicate is tested before waiting, so a child already reaped returns true at once, and
    // again on each wake-up.
    return shared->reapedSignal.wait_for(lock, steadyDuration(seconds), [this] { return shared->reaped; });
}

std::optional<std::string> ChildProcess::writeInput(std::string_view bytes) {
    // Taken before `mutex`, which is then held only for the copy; a write stuck on a full pipe
    // thus blocks other writers but not `terminate` or the watcher.
    const std::lock_guard writing(shared->inputWriting);
    std::shared_ptr<InputEnd> input;
    {
        const std::lock_guard lock(shared->mutex);
        input = shared->input;
    }
    if (!input) return std::string("the child's standard input is closed");
    const SigpipeShield shield;
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A pipe may take only part: of 100 bytes with 60 accepted, the next round offers the 40
        // from offset 60. After an error the child may already have received the first part.
        const ssize_t count = ::write(input->descriptor, bytes.data() + written, bytes.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return std::string(count < 0 ? std::strerror(errno) : "the child's standard input accepted nothing");
        }
    }
    return std::nullopt;
}

void ChildProcess::closeInput() {
    std::shared_ptr<InputEnd> input;
    {
        const std::lock_guard lock(shared->mutex);
        // Moved out under the lock but released after it. If a writer holds a copy, the descriptor
        // closes when that write returns; a second call finds null and does nothing.
        input = std::move(shared->input);
    }
}

void ChildProcess::terminate(double grace) {
    const std::lock_guard lock(shared->mutex);
    if (shared->reaped) return;
    shared->signalGroup(SIGTERM);
    const auto deadline = Clock::now() + steadyDuration(grace);
    // A repeated call can only bring the kill forward: after `terminate(5)` at second 0,
    // `terminate(2)` at second 1 moves it from 5 to 3, while `terminate(10)` would leave it at 5.
    if (!shared->killDeadline || deadline < *shared->killDeadline) shared->killDeadline = deadline;
    const std::uint64_t one = 1;
    // The counter stays readable until drained, so a wake-up written just before the watcher
    // enters its poll is not lost.
    [[maybe_unused]] const ssize_t written = ::write(shared->wake, &one, sizeof one);
}

} // namespace torvel
