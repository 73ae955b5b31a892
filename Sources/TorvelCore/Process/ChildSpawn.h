#pragma once

#include "TorvelCore/Process/CommandFailure.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvel {

// The one spawn step behind CommandRunner and ChildProcess: the command line checked, the
// executable found, and the child started clean (the given standard streams, nothing else
// inherited, a process group of its own, an empty signal mask and default dispositions).
// Never throws but for memory exhaustion.
struct ChildSpawn {
    // Descriptors the child gets as its standard streams; -1 gives it the null device.
    struct Streams {
        int input = -1;
        int output = -1;
        int error = -1;
    };

    pid_t pid = 0;                          // 0 when the child did not start
    std::string path;                       // where the executable was found
    std::optional<CommandFailure> failure;  // why the child did not start
    int startError = 0;                     // the errno behind a failure, when there is one

    static ChildSpawn start(const std::string& executable, const std::vector<std::string>& arguments,
                            const std::optional<std::map<std::string, std::string>>& environment,
                            const std::optional<std::string>& workingDirectory, const Streams& streams);

    // A descriptor that becomes readable when the child exits; -1 where the kernel has none.
    static int openExitWatch(pid_t pid);
    // The group first, the child alone should it have left the group.
    static void signalGroup(pid_t pid, int signal);
    // A poll timeout that ends at `deadline`, at least 0.
    static int millisecondsUntil(std::chrono::steady_clock::time_point deadline);

    enum class ReadOutcome { bytes, nothingYet, closed };
    // One non-blocking read of at most a chunk into `chunk`; `closed` at end of file or on an error
    // other than "try again", and the caller closes the descriptor.
    static ReadOutcome readChunk(int descriptor, std::string& chunk);
    // The same into the caller's buffer of `size` bytes; `count` is what was read.
    static ReadOutcome readChunk(int descriptor, char* buffer, std::size_t size, std::size_t& count);
    static constexpr std::size_t chunkSize = 64 * 1024;
};

} // namespace torvel
