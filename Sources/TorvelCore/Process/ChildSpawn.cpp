/*
 * Turns a command line into a running child through `posix_spawn`. `start` goes from cheap checks
 * to the spawn itself, validating the strings, then the folder, then finding the executable, and
 * returns at the first step that fails with the reason in the result. `SpawnSetup` holds the spawn
 * actions and attributes for the length of that call. The other functions are small system-call
 * helpers for whoever watches the child afterwards: signalling it, timing a poll and reading its
 * pipes.
 */
#include "TorvelCore/Process/ChildSpawn.h"

#include "TorvelCore/Process/ExecutableLookup.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace torvel {
namespace {

// The system calls take C strings, which end at the first NUL, so the rest of such a text would be
// dropped silently.
bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool isValidCommandLine(const std::string& executable, const std::vector<std::string>& arguments,
                        const std::optional<std::map<std::string, std::string>>& environment,
                        const std::optional<std::string>& workingDirectory) {
    if (holdsNul(executable)) return false;
    if (workingDirectory && holdsNul(*workingDirectory)) return false;
    if (std::any_of(arguments.begin(), arguments.end(), holdsNul)) return false;
    if (environment) {
        for (const auto& [name, value] : *environment) {
            // A name "A=B" with value "c" would become the line "A=B=c", which the child reads as
            // variable A with value "B=c".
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

// Takes the result so far, so a path already found is still reported when a later step fails.
ChildSpawn failed(ChildSpawn spawn, CommandFailure failure, int error) {
    spawn.failure = failure;
    spawn.startError = error;
    return spawn;
}

// The ready flags make the destructor release only what was initialised, and `prepare` refuses to
// go on without both.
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

    // Returns 0 or an error number, since the `posix_spawn` family returns its errors rather than
    // setting `errno`. After the first error the remaining setup calls are skipped.
    int prepare(const ChildSpawn::Streams& streams, const std::optional<std::string>& workingDirectory) {
        if (!actionsReady || !attributesReady) return ENOMEM;
        // File actions run in the child in the order added, so the streams must come before the
        // closing of everything from descriptor 3 up, which would otherwise close the pipe ends
        // before they are duplicated.
        int setup = stream(streams.input, STDIN_FILENO, O_RDONLY);
        if (setup == 0) setup = stream(streams.output, STDOUT_FILENO, O_WRONLY);
        if (setup == 0) setup = stream(streams.error, STDERR_FILENO, O_WRONLY);
        if (setup == 0 && workingDirectory) {
            setup = ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str());
        }
        // Descriptors other code opened without close-on-exec must not leak into the child either.
        if (setup == 0) setup = ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

        // The child starts clean whatever this thread blocks or this program ignores.
        sigset_t noSignals, allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        if (setup == 0) {
            // An attribute takes effect only if its flag is set here, so a new one needs both its
            // setter and its flag.
            setup = ::posix_spawnattr_setflags(
                &attributes, static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
        }
        // Group 0 means a new group whose id is the child's own pid, which is what `signalGroup`
        // relies on.
        if (setup == 0) setup = ::posix_spawnattr_setpgroup(&attributes, 0);
        if (setup == 0) setup = ::posix_spawnattr_setsigmask(&attributes, &noSignals);
        if (setup == 0) setup = ::posix_spawnattr_setsigdefault(&attributes, &allSignals);
        return setup;
    }

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

private:
    int stream(int descriptor, int target, int nullMode) {
        if (descriptor < 0) return ::posix_spawn_file_actions_addopen(&actions, target, "/dev/null", nullMode, 0);
        // The duplicate does not inherit close-on-exec, so the stream stays open in the new
        // program though the original end is closed.
        return ::posix_spawn_file_actions_adddup2(&actions, descriptor, target);
    }

    bool actionsReady = false;
    bool attributesReady = false;
};

} // namespace

ChildSpawn ChildSpawn::start(const std::string& executable, const std::vector<std::string>& arguments,
                             const std::optional<std::map<std::string, std::string>>& environment,
                             const std::optional<std::string>& workingDirectory, const Streams& streams) {
    ChildSpawn spawn;
    if (!isValidCommandLine(executable, arguments, environment, workingDirectory)) {
        return failed(std::move(spawn), CommandFailure::invalidArgument, 0);
    }
    // Checked up front because a missing folder would otherwise surface as ENOENT from the spawn
    // and be reported as a missing executable.
    if (workingDirectory) {
        struct stat facts {};
        if (::stat(workingDirectory->c_str(), &facts) != 0) {
            return failed(std::move(spawn), CommandFailure::workingDirectoryUnavailable, errno);
        }
        if (!S_ISDIR(facts.st_mode)) return failed(std::move(spawn), CommandFailure::workingDirectoryUnavailable, ENOTDIR);
    }
    const ExecutableLookup located = ExecutableLookup::find(executable, environment, workingDirectory);
    if (located.failure) return failed(std::move(spawn), *located.failure, 0);
    spawn.path = located.path;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    // The child sees the name as the caller gave it, while the file run is `located.path`. Two
    // arguments make four entries: name, both arguments and the closing null.
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> environmentLines;
    std::vector<char*> envp;
    if (environment) {
        // All lines are built before any pointer is taken, as a growing vector could move the
        // strings. A map given but empty yields just the null, so the child gets no variables at
        // all.
        environmentLines.reserve(environment->size());
        for (const auto& [name, value] : *environment) environmentLines.push_back(name + "=" + value);
        for (std::string& line : environmentLines) envp.push_back(line.data());
        envp.push_back(nullptr);
    }

    SpawnSetup setup;
    if (const int prepared = setup.prepare(streams, workingDirectory); prepared != 0) {
        return failed(std::move(spawn), CommandFailure::couldNotStart, prepared);
    }
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, located.path.c_str(), &setup.actions, &setup.attributes, argv.data(),
                                      environment ? envp.data() : environ);
    if (spawned != 0) return failed(std::move(spawn), failureForSpawnError(spawned), spawned);
    spawn.pid = pid;
    return spawn;
}

int ChildSpawn::openExitWatch(pid_t pid) {
#ifdef SYS_pidfd_open
    // A failing call also returns -1, so the caller needs only one test.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void ChildSpawn::signalGroup(pid_t pid, int signal) {
    // A negative pid addresses the group. `pid` must be a real child's: 0 would signal the
    // caller's own group.
    if (::kill(-pid, signal) != 0) ::kill(pid, signal);
}

int ChildSpawn::millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto now = std::chrono::steady_clock::now();
    if (deadline <= now) return 0;
    // Rounded up: with 0.4 ms left, rounding down would give 0 and the caller would poll in a
    // tight loop until the deadline. A wait too long for an int is cut, so callers must work it
    // out again after each poll.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
}

ChildSpawn::ReadOutcome ChildSpawn::readChunk(int descriptor, std::string& chunk) {
    char buffer[chunkSize];
    std::size_t count = 0;
    const ReadOutcome outcome = readChunk(descriptor, buffer, sizeof buffer, count);
    // `chunk` is left untouched unless bytes arrived.
    if (outcome == ReadOutcome::bytes) chunk.assign(buffer, count);
    return outcome;
}

ChildSpawn::ReadOutcome ChildSpawn::readChunk(int descriptor, char* buffer, std::size_t size, std::size_t& count) {
    count = 0;
    const ssize_t read = ::read(descriptor, buffer, size);
    if (read > 0) {
        count = static_cast<std::size_t>(read);
        return ReadOutcome::bytes;
    }
    // An interrupted read counts as nothing yet, since the data is still there for the next poll.
    // A read of 0 is the end of the pipe and falls through to `closed`.
    if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return ReadOutcome::nothingYet;
    return ReadOutcome::closed;
}

} // namespace torvel
