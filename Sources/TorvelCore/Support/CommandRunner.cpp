#include "TorvelCore/Support/CommandRunner.h"

#include "TorvelCore/Support/ExecutableLookup.h"
#include "TorvelCore/Support/SteadyDuration.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <optional>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace torvel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t chunkSize = 64 * 1024;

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

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool isValidRequest(const CommandRequest& request) {
    if (holdsNul(request.executable)) return false;
    if (request.workingDirectory && holdsNul(*request.workingDirectory)) return false;
    if (std::any_of(request.arguments.begin(), request.arguments.end(), holdsNul)) return false;
    if (request.environment) {
        for (const auto& [name, value] : *request.environment) {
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

class SpawnActions {
public:
    SpawnActions() { ok = ::posix_spawn_file_actions_init(&actions) == 0; }
    ~SpawnActions() {
        if (ok) ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t actions{};
    bool ok = false;
};

class SpawnAttributes {
public:
    SpawnAttributes() { ok = ::posix_spawnattr_init(&attributes) == 0; }
    ~SpawnAttributes() {
        if (ok) ::posix_spawnattr_destroy(&attributes);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t attributes{};
    bool ok = false;
};

// Writing to a child that stopped reading raises SIGPIPE, which would end this whole program.
// The signal is blocked on this thread while we feed the child, and one it raised is taken back.
class SigpipeShield {
public:
    SigpipeShield() {
        sigemptyset(&pipeOnly);
        sigaddset(&pipeOnly, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    }
    ~SigpipeShield() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        if (!wasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec noWait{0, 0};
            sigtimedwait(&pipeOnly, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    SigpipeShield(const SigpipeShield&) = delete;
    SigpipeShield& operator=(const SigpipeShield&) = delete;

private:
    sigset_t pipeOnly{};
    sigset_t previous{};
    bool wasPending = false;
};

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

int openProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void keep(std::string& into, bool& truncated, const char* bytes, std::size_t count, std::size_t limit) {
    const std::size_t room = limit > into.size() ? limit - into.size() : 0;
    const std::size_t taken = std::min(room, count);
    into.append(bytes, taken);
    if (taken < count) truncated = true;
}

enum class ReadOutcome { bytes, nothingYet, closed };

// One read; closes the descriptor at end of file or on an error other than "try again".
ReadOutcome readOnce(FileDescriptor& descriptor, std::string& into, bool& truncated, std::size_t limit) {
    char buffer[chunkSize];
    const ssize_t count = ::read(descriptor.get(), buffer, sizeof buffer);
    if (count > 0) {
        keep(into, truncated, buffer, static_cast<std::size_t>(count), limit);
        return ReadOutcome::bytes;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return ReadOutcome::nothingYet;
    descriptor.reset();
    return ReadOutcome::closed;
}

int millisecondsUntil(Clock::time_point deadline, Clock::time_point now) {
    if (deadline <= now) return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
}

CommandResult failed(CommandResult result, CommandFailure failure, int error) {
    result.failure = failure;
    result.startError = error;
    return result;
}

CommandResult runChecked(const CommandRequest& request) {
    CommandResult result;
    result.executable = request.executable;

    if (!isValidRequest(request)) return failed(std::move(result), CommandFailure::invalidArgument, 0);
    if (request.workingDirectory) {
        struct stat facts {};
        if (::stat(request.workingDirectory->c_str(), &facts) != 0) {
            return failed(std::move(result), CommandFailure::workingDirectoryUnavailable, errno);
        }
        if (!S_ISDIR(facts.st_mode)) return failed(std::move(result), CommandFailure::workingDirectoryUnavailable, ENOTDIR);
    }
    const ExecutableLookup located =
        ExecutableLookup::find(request.executable, request.environment, request.workingDirectory);
    if (located.failure) return failed(std::move(result), *located.failure, 0);
    result.executable = located.path;

    std::vector<char*> argv;
    argv.reserve(request.arguments.size() + 2);
    argv.push_back(const_cast<char*>(request.executable.c_str()));
    for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> environmentLines;
    std::vector<char*> envp;
    if (request.environment) {
        environmentLines.reserve(request.environment->size());
        for (const auto& [name, value] : *request.environment) environmentLines.push_back(name + "=" + value);
        for (std::string& line : environmentLines) envp.push_back(line.data());
        envp.push_back(nullptr);
    }

    FileDescriptor inputRead, inputWrite, outputRead, outputWrite, errorRead, errorWrite;
    const bool feedsInput = request.standardInput.has_value();
    if ((feedsInput && !makePipe(inputRead, inputWrite)) || !makePipe(outputRead, outputWrite) ||
        !makePipe(errorRead, errorWrite)) {
        return failed(std::move(result), CommandFailure::couldNotStart, errno);
    }

    SpawnActions actions;
    SpawnAttributes attributes;
    if (!actions.ok || !attributes.ok) return failed(std::move(result), CommandFailure::couldNotStart, 0);
    posix_spawn_file_actions_t* fileActions = &actions.actions;
    int setup = feedsInput ? ::posix_spawn_file_actions_adddup2(fileActions, inputRead.get(), STDIN_FILENO)
                           : ::posix_spawn_file_actions_addopen(fileActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (setup == 0) setup = ::posix_spawn_file_actions_adddup2(fileActions, outputWrite.get(), STDOUT_FILENO);
    if (setup == 0) setup = ::posix_spawn_file_actions_adddup2(fileActions, errorWrite.get(), STDERR_FILENO);
    if (setup == 0 && request.workingDirectory) {
        setup = ::posix_spawn_file_actions_addchdir_np(fileActions, request.workingDirectory->c_str());
    }
    // Descriptors other code opened without close-on-exec must not leak into the child either.
    if (setup == 0) setup = ::posix_spawn_file_actions_addclosefrom_np(fileActions, STDERR_FILENO + 1);

    // Its own process group, an empty signal mask and default dispositions: the child starts
    // clean whatever this thread blocks or this program ignores.
    posix_spawnattr_t* attributesPointer = &attributes.attributes;
    sigset_t noSignals, allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    if (setup == 0) {
        setup = ::posix_spawnattr_setflags(attributesPointer, static_cast<short>(POSIX_SPAWN_SETPGROUP |
                                                                                   POSIX_SPAWN_SETSIGMASK |
                                                                                   POSIX_SPAWN_SETSIGDEF));
    }
    if (setup == 0) setup = ::posix_spawnattr_setpgroup(attributesPointer, 0);
    if (setup == 0) setup = ::posix_spawnattr_setsigmask(attributesPointer, &noSignals);
    if (setup == 0) setup = ::posix_spawnattr_setsigdefault(attributesPointer, &allSignals);
    if (setup != 0) return failed(std::move(result), CommandFailure::couldNotStart, setup);

    std::optional<SigpipeShield> shield;
    if (feedsInput) shield.emplace();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, located.path.c_str(), fileActions, attributesPointer, argv.data(),
                                      request.environment ? envp.data() : environ);
    if (spawned != 0) return failed(std::move(result), failureForSpawnError(spawned), spawned);
    ChildGuard child(pid);

    inputRead.reset();
    outputWrite.reset();
    errorWrite.reset();
    setNonBlocking(outputRead);
    setNonBlocking(errorRead);
    std::size_t inputOffset = 0;
    if (feedsInput) {
        if (request.standardInput->empty()) inputWrite.reset();
        else setNonBlocking(inputWrite);
    }
    FileDescriptor exitWatch(openProcessDescriptor(pid));

    enum class Phase { running, terminating, killing };
    Phase phase = Phase::running;
    const auto limitDeadline = Clock::now() + steadyDuration(request.timeLimit);
    Clock::time_point killDeadline = limitDeadline;
    bool leaderExited = false;

    // Should the child have moved to a group of its own making, the signal still reaches it.
    const auto signalGroup = [pid](int signal) {
        if (::kill(-pid, signal) != 0) ::kill(pid, signal);
    };

    for (;;) {
        if (!leaderExited) {
            // WNOWAIT leaves the child a zombie: its pid, and so its group id, cannot be reused
            // by another process before the signals below are sent.
            siginfo_t info{};
            const int waited = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if ((waited == 0 && info.si_pid == pid) || (waited < 0 && errno == ECHILD)) leaderExited = true;
        }
        const bool pipesOpen = outputRead.isOpen() || errorRead.isOpen();
        if (leaderExited && !pipesOpen) break;
        // After SIGKILL only processes that left the group can still hold the pipes: stop waiting for them.
        if (leaderExited && phase == Phase::killing) break;

        const auto now = Clock::now();
        if (phase == Phase::running && now >= limitDeadline) {
            signalGroup(SIGTERM);
            result.timedOut = true;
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
        if (outputRead.isOpen()) {
            outputSlot = static_cast<int>(count);
            watched[count++] = pollfd{outputRead.get(), POLLIN, 0};
        }
        if (errorRead.isOpen()) {
            errorSlot = static_cast<int>(count);
            watched[count++] = pollfd{errorRead.get(), POLLIN, 0};
        }
        if (inputWrite.isOpen()) {
            inputSlot = static_cast<int>(count);
            watched[count++] = pollfd{inputWrite.get(), POLLOUT, 0};
        }
        const bool watchesExit = exitWatch.isOpen() && !leaderExited;
        if (watchesExit) watched[count++] = pollfd{exitWatch.get(), POLLIN, 0};

        int timeout = millisecondsUntil(phase == Phase::running ? limitDeadline : killDeadline, Clock::now());
        if (phase == Phase::killing) timeout = 50;
        // Without an exit descriptor the child's end is noticed by looking again shortly.
        if (!watchesExit && !leaderExited) timeout = std::min(timeout, 10);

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
            readOnce(outputRead, result.standardOutput, result.standardOutputTruncated, request.outputLimit);
        }
        if (errorSlot >= 0 && (watched[errorSlot].revents & readable)) {
            readOnce(errorRead, result.standardError, result.standardErrorTruncated, request.outputLimit);
        }
        if (inputSlot >= 0 && watched[inputSlot].revents != 0) {
            if (watched[inputSlot].revents & POLLOUT) {
                const std::string& input = *request.standardInput;
                const std::size_t size = std::min(chunkSize, input.size() - inputOffset);
                const ssize_t written = ::write(inputWrite.get(), input.data() + inputOffset, size);
                if (written > 0) inputOffset += static_cast<std::size_t>(written);
                const bool stopped = written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
                if (stopped || inputOffset == input.size()) inputWrite.reset();   // end of input for the child
            } else {
                inputWrite.reset();   // the child closed its end
            }
        }
    }

    // What the child wrote just before it died is still in the pipes; bounded, because processes
    // that left the group may go on writing.
    for (int pass = 0; pass < 64 && outputRead.isOpen(); ++pass) {
        if (readOnce(outputRead, result.standardOutput, result.standardOutputTruncated, request.outputLimit) !=
            ReadOutcome::bytes) break;
    }
    for (int pass = 0; pass < 64 && errorRead.isOpen(); ++pass) {
        if (readOnce(errorRead, result.standardError, result.standardErrorTruncated, request.outputLimit) !=
            ReadOutcome::bytes) break;
    }

    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    child.reaped = true;
    if (waited == pid) {
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) result.terminatingSignal = WTERMSIG(status);
    }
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
