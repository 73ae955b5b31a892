#pragma once

#include "TorvelCore/Process/AncestryEntry.h"
#include "TorvelCore/Process/ProcessFacts.h"
#include "TorvelCore/Process/ProcessStatus.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Reads process facts from /proc. Cheap enough for the bridge's every run: a parent chain costs a
// small read and a readlink per process, into stack buffers. Safe to share between threads.
class ProcessReader {
public:
    explicit ProcessReader(std::string procRoot = "/proc", std::string deviceRoot = "/dev");

    // Everything at once; none when the process does not exist (its stat cannot be read).
    std::optional<ProcessFacts> facts(std::int32_t pid) const;

    std::optional<std::int32_t> parentPID(std::int32_t pid) const;
    // The executable's path; a binary replaced or removed since it started keeps its old path.
    std::optional<std::string> executablePath(std::int32_t pid) const;
    std::optional<std::vector<std::string>> arguments(std::int32_t pid) const;
    // Readable for this user's own processes only.
    std::optional<std::map<std::string, std::string>> environment(std::int32_t pid) const;
    std::optional<std::string> ttyPath(std::int32_t pid) const;
    // Boot time plus the start ticks over the clock rate, in whole seconds since 1970 rounded down.
    // The boot time is read once per run of this program, so a process's start time never wobbles.
    std::optional<TimePoint> startTime(std::int32_t pid) const;

    std::vector<std::int32_t> allPIDs() const;   // ascending

    // The process's current folder; none when it cannot be read (another user's process, one that
    // just ended). A folder removed since keeps its old path.
    std::optional<std::string> workingDirectory(std::int32_t pid) const;

    // The direct children: from each thread's "children" list, in the kernel's order, or, where the
    // kernel keeps no such list, from a scan of every process's parent (ascending). Never the pid
    // itself nor 0; empty for a pid below 1 or one that cannot be read.
    std::vector<std::int32_t> childPids(std::int32_t pid) const;

    // State, parent and start time from one read of the stat line; none when it cannot be read.
    std::optional<ProcessStatus> status(std::int32_t pid) const;
    // The one-letter scheduler state ("R", "S", "Z", ...); none when the process cannot be read.
    std::optional<char> state(std::int32_t pid) const;
    // A zombie (Z) or a dead task (X) still answers signal 0 but has ended: it runs no code and
    // holds no files, so nothing may count it as a live agent.
    static bool isEndedState(char state);
    // The process can be read and has not ended.
    bool isRunning(std::int32_t pid) const;

    // The files the process holds open, in descriptor order: each descriptor that names a path
    // (sockets, pipes and other anonymous objects are passed over). Duplicates stay; a file deleted
    // since it was opened is listed under the path it had, without the kernel's " (deleted)" mark.
    // Empty when the descriptors cannot be read (another user's process, one that just ended).
    std::vector<std::string> openFilePaths(std::int32_t pid) const;

    // The parent chain from `startingAt` outwards, at most `maxDepth` entries, ending at a
    // process whose parent is 0, one that cannot be read, or a loop. A start below 1 gives none.
    // Each process costs one readlink and one stat read, which also gives its terminal; the last
    // entry of a chain cut at `maxDepth` is not read beyond its executable.
    std::vector<AncestryEntry> ancestry(std::int32_t startingAt, std::size_t maxDepth) const;

    // The device path of a controlling terminal number as /proc gives it (an ancestry entry's
    // `terminalDevice`); none for 0 or a device that cannot be found.
    std::optional<std::string> ttyPathForDevice(std::uint32_t deviceNumber) const;

private:
    std::optional<TimePoint> startTimeFromTicks(std::uint64_t ticks) const;

    std::string procRoot;
    std::string deviceRoot;
};

} // namespace torvel
