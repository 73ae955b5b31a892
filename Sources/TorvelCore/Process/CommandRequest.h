#pragma once

#include "TorvelCore/Process/ProcessHandle.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvel {

// One child process to run. No shell is involved: the arguments reach the program as they are.
struct CommandRequest {
    // A path (with a "/"), or a program name looked up on PATH: the request's own PATH when its
    // environment has one, else this process's.
    std::string executable;
    std::vector<std::string> arguments;   // after the program name
    // The child's whole environment; none passes this process's on.
    std::optional<std::map<std::string, std::string>> environment;
    std::optional<std::string> workingDirectory;
    // Bytes for the child's standard input; none gives it /dev/null.
    std::optional<std::string> standardInput;
    // After `timeLimit` seconds the child's process group gets SIGTERM, and SIGKILL after
    // `terminationGrace` more.
    double timeLimit = 30;
    double terminationGrace = 2;
    // When set, the time limit first sends the group SIGINT and waits this long before SIGTERM,
    // for programs that tidy up on an interrupt as they would at the terminal.
    std::optional<double> interruptGrace;
    // What is kept of each of standard output and standard error; the rest is read and dropped.
    std::size_t outputLimit = 8 * 1024 * 1024;
    // What is kept of standard error when it is not `outputLimit`; 0 counts it without keeping it.
    std::optional<std::size_t> errorLimit;
    // When set, the bytes of both streams together may reach this but not pass it: one byte more
    // stops the child as the time limit does, and the run reports `outputLimitExceeded`.
    std::optional<std::size_t> combinedOutputLimit;
    // Another thread sets it to stop the run early; the child is stopped as at the time limit and
    // the run reports `cancelled`. Looked at about every 10 ms.
    std::shared_ptr<const std::atomic<bool>> cancellation;
    // Called once, on the running thread, right after the child started and before any input is
    // written: its pid and a duplicate of its pidfd, which closes itself unless the callee keeps it.
    std::function<void(pid_t pid, ProcessHandle handle)> onStarted;
};

} // namespace torvel
