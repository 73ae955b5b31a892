#include "TorvelCore/Process/CommandRunner.h"

#include "TorvelCore/Process/ChildSpawn.h"
#include "TorvelCore/Process/SigpipeShield.h"
#include "TorvelCore/Support/SteadyDuration.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace torvel {
namespace {

using Clock = std::chrono::steady_clock;

using ReadOutcome = ChildSpawn::ReadOutcome;

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }
    void reset(int replacement = -1) {
        if (fd >= 0) ::close(fd);
        fd = replacement;
    }

private:
    int fd = -1;
};

// Pipes are close-on-exec, so a child started at the same moment by another thread never
// inherits our ends (it would hold our reads open past the end of our own child).
bool makePipe(FileDescriptor& readEnd, FileDescriptor& writeEnd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
    return true;
}

void setNonBlocking(const FileDescriptor& descriptor) {
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags >= 0) ::fcntl(descriptor.get(), F_SETFL, flags | O_NONBLOCK);
}

// Whatever happens after the spawn, the child is never left running or unreaped.
class ChildGuard {
public:
    explicit ChildGuard(pid_t pid) : pid(pid) {}
    ~ChildGuard() {
        if (reaped) return;
        ::kill(-pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;
    bool reaped = false;

private:
    pid_t pid;
};

void keep(std::string& into, bool& truncated, const char* bytes, std::size_t count, std::size_t limit) {
    const std::size_t room = limit > into.size() ? limit - into.size() : 0;
    const std::size_t taken = std::min(room, count);
    into.append(bytes, taken);
    if (taken < count) truncated = true;
}

// One read into the kept bytes, adding what was read (kept or not) to `counted`; closes the
// descriptor at end of file or on an error other than "try again".
ReadOutcome readOnce(FileDescriptor& descriptor, std::string& into, bool& truncated, std::size_t limit,
                     std::size_t& counted) {
    // On the stack: a run under a tight cap holds no heap beyond what it keeps.
    char chunk[ChildSpawn::chunkSize];
    std::size_t count = 0;
    const ReadOutcome outcome = ChildSpawn::readChunk(descriptor.get(), chunk, sizeof chunk, count);
    if (outcome == ReadOutcome::bytes) {
        keep(into, truncated, chunk, count, limit);
        counted += count;
    }
    if (outcome == ReadOutcome::closed) descriptor.reset();
    return outcome;
}

std::size_t errorLimit(const CommandRequest& request) { return request.errorLimit.value_or(request.outputLimit); }

CommandResult failed(CommandResult result, CommandFailure failure, int error) {
    result.failure = failure;
    result.startError = error;
    return result;
}

// Both ends of every pipe one run needs; the child's ends are closed here once it holds them.
struct RunPipes {
    FileDescriptor inputRead, inputWrite, outputRead, outputWrite, errorRead, errorWrite;

    // False, with errno set, when a pipe could not be made.
    bool open(bool feedsInput) {
        return (!feedsInput || makePipe(inputRead, inputWrite)) && makePipe(outputRead, outputWrite) &&
               makePipe(errorRead, errorWrite);
    }

    ChildSpawn::Streams childStreams() const { return {inputRead.get(), outputWrite.get(), errorWrite.get()}; }

    void keepParentEnds(const std::optional<std::string>& standardInput) {
        inputRead.reset();
        outputWrite.reset();
        errorWrite.reset();
        setNonBlocking(outputRead);
        setNonBlocking(errorRead);
        if (standardInput) {
            if (standardInput->empty()) inputWrite.reset();
            else setNonBlocking(inputWrite);
        }
    }
};

// Feeds the child its input and keeps what it writes until it has exited and its pipes have
// closed (or, once killed, until it has exited), signalling its group once the time limit and
// then the grace have passed. Passing the combined output limit or a cancellation stops the child
// the same way; they are looked at in that order, before the time limit. Returns the bytes read.
std::size_t pump(const CommandRequest& request, pid_t pid, FileDescriptor& exitWatch, RunPipes& pipes,
                 CommandResult& result) {
    std::size_t inputOffset = 0;

    enum class Phase { running, interrupting, terminating, killing };
    Phase phase = Phase::running;
    const auto limitDeadline = Clock::now() + steadyDuration(request.timeLimit);
    Clock::time_point killDeadline = limitDeadline;
    bool leaderExited = false;

    // Should the child have moved to a group of its own making, the signal still reaches it.
    const auto signalGroup = [pid](int signal) { ChildSpawn::signalGroup(pid, signal); };
    std::size_t readBytes = 0;
    const auto stopEarly = [&](bool& reason) {
        reason = true;
        if (phase != Phase::running && phase != Phase::interrupting) return;
        signalGroup(SIGTERM);
        phase = Phase::terminating;
        killDeadline = Clock::now() + steadyDuration(request.terminationGrace);
    };

    for (;;) {
        if (!leaderExited) {
            // WNOWAIT leaves the child a zombie: its pid, and so its group id, cannot be reused
            // by another process before the signals below are sent.
            siginfo_t info{};
            const int waited = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if ((waited == 0 && info.si_pid == pid) || (waited < 0 && errno == ECHILD)) leaderExited = true;
        }
        const bool pipesOpen = pipes.outputRead.isOpen() || pipes.errorRead.isOpen();
        if (leaderExited && !pipesOpen) break;
        // After SIGKILL only processes that left the group can still hold the pipes: stop waiting for them.
        if (leaderExited && phase == Phase::killing) break;

        if (request.combinedOutputLimit && readBytes > *request.combinedOutputLimit && !result.outputLimitExceeded) {
            stopEarly(result.outputLimitExceeded);
        }
        if (request.cancellation && request.cancellation->load() && !result.cancelled) stopEarly(result.cancelled);

        const auto now = Clock::now();
        if (phase == Phase::running && now >= limitDeadline) {
            result.timedOut = true;
            if (request.interruptGrace) {
                signalGroup(SIGINT);
                phase = Phase::interrupting;
                killDeadline = now + steadyDuration(*request.interruptGrace);
            } else {
                signalGroup(SIGTERM);
                phase = Phase::terminating;
                killDeadline = now + steadyDuration(request.terminationGrace);
            }
        }
        if (phase == Phase::interrupting && now >= killDeadline) {
            signalGroup(SIGTERM);
            phase = Phase::terminating;
            killDeadline = now + steadyDuration(request.terminationGrace);
        }
        if (phase == Phase::terminating && now >= killDeadline) {
            signalGroup(SIGKILL);
            phase = Phase::killing;
        }

        pollfd watched[4];
        nfds_t count = 0;
        int outputSlot = -1, errorSlot = -1, inputSlot = -1;
        if (pipes.outputRead.isOpen()) {
            outputSlot = static_cast<int>(count);
            watched[count++] = pollfd{pipes.outputRead.get(), POLLIN, 0};
        }
        if (pipes.errorRead.isOpen()) {
            errorSlot = static_cast<int>(count);
            watched[count++] = pollfd{pipes.errorRead.get(), POLLIN, 0};
        }
        if (pipes.inputWrite.isOpen()) {
            inputSlot = static_cast<int>(count);
            watched[count++] = pollfd{pipes.inputWrite.get(), POLLOUT, 0};
        }
        const bool watchesExit = exitWatch.isOpen() && !leaderExited;
        if (watchesExit) watched[count++] = pollfd{exitWatch.get(), POLLIN, 0};

        int timeout = ChildSpawn::millisecondsUntil(phase == Phase::running ? limitDeadline : killDeadline);
        if (phase == Phase::killing) timeout = 50;
        // Without an exit descriptor the child's end is noticed by looking again shortly; so is a
        // cancellation, which nothing signals.
        if ((!watchesExit && !leaderExited) || request.cancellation) timeout = std::min(timeout, 10);

        const int ready = ::poll(watched, count, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            if (phase != Phase::killing) {
                signalGroup(SIGKILL);
                phase = Phase::killing;
            }
            continue;
        }
        const short readable = POLLIN | POLLHUP | POLLERR | POLLNVAL;
        if (outputSlot >= 0 && (watched[outputSlot].revents & readable)) {
            readOnce(pipes.outputRead, result.standardOutput, result.standardOutputTruncated, request.outputLimit,
                     readBytes);
        }
        if (errorSlot >= 0 && (watched[errorSlot].revents & readable)) {
            readOnce(pipes.errorRead, result.standardError, result.standardErrorTruncated, errorLimit(request),
                     readBytes);
        }
        if (inputSlot >= 0 && watched[inputSlot].revents != 0) {
            if (watched[inputSlot].revents & POLLOUT) {
                const std::string& input = *request.standardInput;
                const std::size_t size = std::min(ChildSpawn::chunkSize, input.size() - inputOffset);
                const ssize_t written = ::write(pipes.inputWrite.get(), input.data() + inputOffset, size);
                if (written > 0) inputOffset += static_cast<std::size_t>(written);
                const bool stopped = written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
                if (stopped || inputOffset == input.size()) pipes.inputWrite.reset();   // end of input for the child
            } else {
                pipes.inputWrite.reset();   // the child closed its end
            }
        }
    }
    return readBytes;
}

// What the child wrote just before it died is still in the pipes; bounded, because processes
// that left the group may go on writing.
void readWhatIsLeft(const CommandRequest& request, RunPipes& pipes, CommandResult& result, std::size_t readBytes) {
    for (int pass = 0; pass < 64 && pipes.outputRead.isOpen(); ++pass) {
        if (readOnce(pipes.outputRead, result.standardOutput, result.standardOutputTruncated, request.outputLimit,
                     readBytes) != ReadOutcome::bytes) break;
    }
    for (int pass = 0; pass < 64 && pipes.errorRead.isOpen(); ++pass) {
        if (readOnce(pipes.errorRead, result.standardError, result.standardErrorTruncated, errorLimit(request),
                     readBytes) != ReadOutcome::bytes) break;
    }
    if (request.combinedOutputLimit && readBytes > *request.combinedOutputLimit) result.outputLimitExceeded = true;
}

void reap(pid_t pid, CommandResult& result) {
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == pid) {
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) result.terminatingSignal = WTERMSIG(status);
    }
}

CommandResult runChecked(const CommandRequest& request) {
    CommandResult result;
    result.executable = request.executable;

    RunPipes pipes;
    const bool feedsInput = request.standardInput.has_value();
    if (!pipes.open(feedsInput)) return failed(std::move(result), CommandFailure::couldNotStart, errno);

    std::optional<SigpipeShield> shield;
    if (feedsInput) shield.emplace();
    const ChildSpawn spawn = ChildSpawn::start(request.executable, request.arguments, request.environment,
                                               request.workingDirectory, pipes.childStreams());
    if (!spawn.path.empty()) result.executable = spawn.path;
    if (spawn.failure) return failed(std::move(result), *spawn.failure, spawn.startError);
    ChildGuard child(spawn.pid);

    FileDescriptor exitWatch(ChildSpawn::openExitWatch(spawn.pid));
    if (request.onStarted) request.onStarted(spawn.pid, ProcessHandle::duplicate(exitWatch.get()));

    pipes.keepParentEnds(request.standardInput);
    // A run under a combined cap keeps its output in one buffer of the cap's size: growing it by
    // doubling would hold the old and the new buffer at once, near twice the cap.
    if (request.combinedOutputLimit) {
        result.standardOutput.reserve(std::min(request.outputLimit, *request.combinedOutputLimit));
    }
    const std::size_t readBytes = pump(request, spawn.pid, exitWatch, pipes, result);
    readWhatIsLeft(request, pipes, result, readBytes);
    reap(spawn.pid, result);
    child.reaped = true;
    return result;
}

} // namespace

CommandResult CommandRunner::run(const CommandRequest& request) const {
    try {
        return runChecked(request);
    } catch (...) {
        // Only memory exhaustion throws in there; the child, if any, was already killed and reaped.
        CommandResult result;
        result.executable = request.executable;
        result.failure = CommandFailure::couldNotStart;
        result.startError = ENOMEM;
        return result;
    }
}

} // namespace torvel
