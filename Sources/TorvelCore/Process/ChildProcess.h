#pragma once

#include "TorvelCore/Process/CommandFailure.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvel {

// A child process that runs until it ends or is told to stop, for the few children that live
// alongside the app (a tunnel) rather than run to completion (those go through CommandRunner).
// Standard input and output are the null device, standard error is read as it arrives, and the
// child leads a process group of its own so that a stop reaches whatever it started too.
//
// A watcher thread of its own reads standard error and waits for the exit; the callbacks run on
// that thread, may still run after the handle is released, and so must hold their targets weakly.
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
        // Bytes as they arrive, in order; never an empty chunk.
        std::function<void(std::string)> standardError;
        // Exactly once, after the last standard-error chunk, once the child has been reaped.
        std::function<void(Termination)> exited;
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
                         const std::optional<std::map<std::string, std::string>>& environment, Callbacks callbacks);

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

private:
    struct Shared;
    ChildProcess(pid_t pid, std::string path, std::shared_ptr<Shared> shared);
    static void watch(const std::shared_ptr<Shared>& shared);

    pid_t childPid;
    std::string path;
    std::shared_ptr<Shared> shared;
};

} // namespace torvel
