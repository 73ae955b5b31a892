#pragma once

#include "TorvelCore/Process/CommandFailure.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <sys/types.h>
#include <vector>

namespace torvel {

// A child process that runs until it ends or is told to stop, for the few children that live
// alongside the app (a tunnel, an app-server) rather than run to completion (those go through
// CommandRunner). Standard error is read as it arrives; standard output is read too when the
// caller takes it, else it is the null device, and so is standard input unless the caller asks for
// a pipe to feed. The child leads a process group of its own so that a stop reaches whatever it
// started too.
//
// A watcher thread of its own reads the output and waits for the exit; the callbacks run on that
// thread, may still run after the handle is released, and so must hold their targets weakly.
class ChildProcess {
public:
    struct Termination {
        std::optional<int> exitStatus;
        std::optional<int> terminatingSignal;

        // The exit status, or the number of the signal that ended the child.
        int status() const { return exitStatus ? *exitStatus : terminatingSignal.value_or(0); }

        bool operator==(const Termination&) const = default;
    };

    struct Callbacks {
        // Standard-output bytes as they arrive, in order, never an empty chunk; when unset, the
        // child's standard output is the null device.
        std::function<void(std::string)> standardOutput;
        // Bytes as they arrive, in order; never an empty chunk.
        std::function<void(std::string)> standardError;
        // Exactly once, after the last output chunk, once the child has been reaped.
        std::function<void(Termination)> exited;
    };

    struct Options {
        std::optional<std::string> workingDirectory;
        // Standard input is a pipe that `writeInput` feeds, instead of the null device.
        bool pipedInput = false;
    };

    struct Launch {
        std::shared_ptr<ChildProcess> process;  // none when the child did not start
        std::optional<CommandFailure> failure;
        int startError = 0;                     // the errno behind a failure, when there is one
    };

    static constexpr double defaultTerminationGrace = 5;

    // `executable` is a path or a name looked up on PATH (see ExecutableLookup); `environment`
    // is the child's whole environment, none passes this process's on. Never throws.
    static Launch launch(const std::string& executable, const std::vector<std::string>& arguments,
                         const std::optional<std::map<std::string, std::string>>& environment, Callbacks callbacks,
                         Options options);
    static Launch launch(const std::string& executable, const std::vector<std::string>& arguments,
                         const std::optional<std::map<std::string, std::string>>& environment, Callbacks callbacks) {
        return launch(executable, arguments, environment, std::move(callbacks), Options());
    }

    // A child still running is terminated: nothing outlives its handle unwatched.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return childPid; }
    const std::string& executablePath() const { return path; }

    // False once the child has been reaped; then `termination` says how it ended.
    bool isRunning() const;
    std::optional<Termination> termination() const;

    // SIGTERM to the child's process group, and SIGKILL to it when the child is still running
    // `grace` seconds later. Does nothing once the child has been reaped.
    void terminate(double grace = defaultTerminationGrace);

    // Waits until the child has been reaped or `seconds` have passed; whether it was reaped.
    bool waitForExit(double seconds) const;

    // Writes all of `bytes` to the child's standard input, waiting while the pipe is full; writes
    // from several threads go one after another, never interleaved. Nothing on success, else what
    // went wrong. A child that closed its input gives an error, never SIGPIPE.
    std::optional<std::string> writeInput(std::string_view bytes);
    // Ends the child's standard input; a write still under way finishes first. Later writes fail.
    void closeInput();

private:
    struct Shared;
    ChildProcess(pid_t pid, std::string path, std::shared_ptr<Shared> shared);
    static void watch(const std::shared_ptr<Shared>& shared);

    pid_t childPid;
    std::string path;
    std::shared_ptr<Shared> shared;
};

} // namespace torvel
