/*
 * Keeps made-up processes and per-process read counters in one shared state, and hands out
 * callbacks that look things up there. A reader or host therefore sees processes added after it
 * was made, and its callbacks stay usable once the table object itself is gone. The path,
 * arguments and script callbacks raise a counter before the lookup; the others leave no trace. No
 * lock guards the state, so adding, reading and counting belong on one thread or need outside
 * ordering.
 */
#pragma once

#include "TorvelCore/Discovery/DiscoveryHost.h"
#include "TorvelCore/Process/ProcessTableReader.h"
#include "TorvelCore/Process/ScriptInterpreter.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A process table of made-up processes, with the working folders and start times a discovery
// host asks for; counts how often each process's path and arguments were read. A script that node
// runs is resolved on the real file system, against the process's folder.
class FakeProcessTable {
public:
    struct Process {
        std::string executablePath;
        std::vector<std::string> arguments;
        std::optional<std::string> cwd;
        std::optional<TimePoint> startTime;
        std::optional<std::int32_t> parent = std::nullopt;
    };

    // Adding a pid that is already present replaces its process, but the read counts gathered for
    // it stay.
    void add(std::int32_t pid, Process process) { state->processes[pid] = std::move(process); }

    ProcessTableReader reader() const {
        ProcessTableReader table;
        // The map keeps pids in ascending order, so adding 30 and then 7 lists 7, 30.
        table.allPids = [state = state] {
            std::vector<std::int32_t> pids;
            for (const auto& [pid, process] : state->processes) pids.push_back(pid);
            return pids;
        };
        table.executablePath = [state = state](std::int32_t pid) -> std::optional<std::string> {
            // Counted before the lookup, so asking for an unknown pid counts too, though it yields
            // nothing.
            ++state->pathReads[pid];
            const auto found = state->processes.find(pid);
            if (found == state->processes.end()) return std::nullopt;
            return found->second.executablePath;
        };
        table.arguments = [state = state](std::int32_t pid) -> std::optional<std::vector<std::string>> {
            ++state->argumentReads[pid];
            const auto found = state->processes.find(pid);
            if (found == state->processes.end()) return std::nullopt;
            return found->second.arguments;
        };
        table.parentPid = [state = state](std::int32_t pid) -> std::optional<std::int32_t> {
            const auto found = state->processes.find(pid);
            return found == state->processes.end() ? std::nullopt : found->second.parent;
        };
        table.scriptPath = [state = state](std::int32_t pid) -> std::optional<std::string> {
            ++state->scriptReads[pid];
            const auto found = state->processes.find(pid);
            if (found == state->processes.end()) return std::nullopt;
            const Process& process = found->second;
            // The process's own path and arguments are used directly, so resolving a script raises
            // only scriptReads and leaves the other two counters alone.
            return ScriptInterpreter::resolvedScript(process.executablePath, process.arguments, [&] { return process.cwd; });
        };
        return table;
    }

    DiscoveryHost host(const std::string& home, TimePoint now) const {
        DiscoveryHost host;
        host.home = TorvelHome(home);
        // The clock stands still: it gives the same moment on each call, however long the test
        // runs.
        host.clock = TorvelClock([now] { return now; });
        host.workingDirectory = [state = state](std::int32_t pid) -> std::optional<std::string> {
            const auto found = state->processes.find(pid);
            return found == state->processes.end() ? std::nullopt : found->second.cwd;
        };
        host.startTime = [state = state](std::int32_t pid) -> std::optional<TimePoint> {
            const auto found = state->processes.find(pid);
            return found == state->processes.end() ? std::nullopt : found->second.startTime;
        };
        return host;
    }

    // Clears the counters and keeps the processes, so a test can measure just the reads that
    // follow.
    void resetReadCounts() {
        state->pathReads.clear();
        state->argumentReads.clear();
        state->scriptReads.clear();
    }
    // The index operator adds a zero entry for a pid never read, which changes neither later
    // counts nor the maximum.
    int pathReads(std::int32_t pid) const { return state->pathReads[pid]; }
    int argumentReads(std::int32_t pid) const { return state->argumentReads[pid]; }
    int scriptReads(std::int32_t pid) const { return state->scriptReads[pid]; }
    // The highest count of a single kind for a single pid, not a sum: a pid with 2 path reads and
    // 3 argument reads gives 3. With no reads it is 0.
    int mostReadsOfAnyProcess() const {
        int most = 0;
        for (const auto& [pid, count] : state->pathReads) most = std::max(most, count);
        for (const auto& [pid, count] : state->argumentReads) most = std::max(most, count);
        for (const auto& [pid, count] : state->scriptReads) most = std::max(most, count);
        return most;
    }

private:
    struct State {
        std::map<std::int32_t, Process> processes;
        std::map<std::int32_t, int> pathReads;
        std::map<std::int32_t, int> argumentReads;
        std::map<std::int32_t, int> scriptReads;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace torvel::testing
