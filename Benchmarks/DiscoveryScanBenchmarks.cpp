/*
 * Times a discovery scan over a fake process table and a real temporary home folder. ScanFixture
 * fills both with matching facts, so that each agent process has one session file to be found by.
 * The checks after the loop turn a scan that misses a session or rereads a process into an error
 * instead of a good time.
 */
#include "Torvel/Discovery/DiscoveryFinders.h"

#include "Support/FakeProcessTable.h"
#include "Support/TemporaryFolder.h"
#include "TorvelCore/Process/ProcessTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace torvel;

namespace {

// 1,000 processes: 500 agents (Qoder, CodeBuddy, Factory, Gemini, Cursor in turn), each in a
// folder of its own with a fresh session file, and 500 others.
struct ScanFixture {
    testing::TemporaryFolder home{"torvel-discovery-bench"};
    testing::FakeProcessTable processes;
    // Taken before the session files are written, so they are newer than the agents' time of one
    // minute earlier. The scan gets this same fixed value as its present.
    TimePoint now = WallClock::now();

    ScanFixture() {
        const std::vector<std::string> agents{"/usr/share/qoder/qoder", "/usr/share/codebuddy/codebuddy",
                                              "/home/u/.local/bin/droid", "/usr/share/cursor/cursor", "/usr/bin/node"};
        for (int pid = 1; pid <= 1000; ++pid) {
            const std::string cwd = "/work/p" + std::to_string(pid);
            if (pid > 500) {
                processes.add(pid, {"/usr/bin/bash", {"bash", "-l"}, cwd, now});
                continue;
            }
            // Picks both the executable and the session path, so the agents list and the chain
            // below must keep the same order. Pid 7 gives 7 % 5 = 2: droid, with
            // .factory/sessions/-work-p7/s7.jsonl. Pid 6 gives codebuddy, whose folder drops the
            // leading dash: .codebuddy/projects/work-p6/s6.jsonl.
            const int kind = pid % 5;
            std::vector<std::string> arguments{"agent"};
            if (kind == 4) arguments = {"node", "/usr/lib/node_modules/@google/gemini-cli/bundle/gemini.js"};
            processes.add(pid, {agents[kind], arguments, cwd, addingSeconds(now, -60)});
            const std::string name = "-work-p" + std::to_string(pid);
            const std::string session = "s" + std::to_string(pid) + ".jsonl";
            const std::string file = kind == 0   ? ".qoder/projects/" + name + "/" + session
                                     : kind == 1 ? ".codebuddy/projects/" + name.substr(1) + "/" + session
                                     : kind == 2 ? ".factory/sessions/" + name + "/" + session
                                     : kind == 3 ? ".cursor/projects/" + name.substr(1) + "/agent-transcripts/c/" + session
                                                 : ".gemini/tmp/g" + std::to_string(pid) + "/chats/session-" + std::to_string(pid) + ".json";
            home.write(file, "{}\n");
            // The chat path holds the pid but not the working folder; this file is what ties g4 to
            // /work/p4.
            if (kind == 4) home.write(".gemini/tmp/g" + std::to_string(pid) + "/.project_root", cwd);
        }
    }
};

void discoveryScanOverAThousandProcesses(benchmark::State& state) {
    ScanFixture fixture;
    const DiscoveryHost host = fixture.processes.host(fixture.home.path(), fixture.now);
    const std::set<std::string> enabled(DiscoveryFinders::sources().begin(), DiscoveryFinders::sources().end());
    std::size_t found = 0;
    // A named local, so the binding lasts through the loop and goes before the fixture it reads
    // from.
    const ProcessTable::Binding table(fixture.processes.reader());
    int mostReads = 0;
    for (auto _ : state) {
        // Reset for each scan, so the maximum below is that of a single scan and does not add up
        // over iterations.
        fixture.processes.resetReadCounts();
        found = DiscoveryFinders::findDiscoveredSessions(enabled, host).size();
        mostReads = std::max(mostReads, fixture.processes.mostReadsOfAnyProcess());
        benchmark::DoNotOptimize(found);
    }
    // One scan reads each process's path and arguments at most once.
    if (mostReads > 1) state.SkipWithError("a process was read more than once in one scan");
    if (found != 500) state.SkipWithError("the scan did not find every agent's session");
    state.counters["sessions"] = static_cast<double>(found);
    state.counters["mostReads"] = mostReads;
}

} // namespace

// Target: a scan under 250 ms.
BENCHMARK(discoveryScanOverAThousandProcesses)->Unit(benchmark::kMillisecond);
