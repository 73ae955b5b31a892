/*
 * Measures two costs of following Claude Code processes: the time to refresh headless runs over
 * many cards, and the heap a probe holds while it reads a long list. The first benchmark answers
 * process questions from an in-memory table, registers ten runs, then times refreshes under a
 * clock it moves forward itself. The second writes a shell script that stands in for the program,
 * runs the probe against it and watches the heap from a second thread. Reading the heap this way
 * needs glibc.
 */
#include "BenchmarkHome.h"
#include "Torvel/Claude/ClaudeCensusHeadless.h"
#include "Torvel/Claude/SystemClaudeAgentListProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <thread>
#include <unistd.h>

using namespace torvel;

namespace {

TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

// 200 cards, ten of them sessions (pids 1000..1009) each with a `claude -p` run two levels below.
class HeadlessBenchHost final : public ClaudeCensusHeadlessHost {
public:
    // Filled directly by the benchmark. The census reads it through headlessCensusCards and
    // changes it through the put and drop methods below, so one refresh sees what the last one
    // wrote.
    std::map<std::string, SessionSnapshot> cards;
    bool claudeSourceEnabled() const override { return true; }
    const std::map<std::string, SessionSnapshot>& headlessCensusCards() const override { return cards; }
    std::set<std::string> headlessCensusHiddenIds() const override { return {}; }
    // No entry of the benchmark's process table has pid 2, so the host's own process is never one
    // of the sessions or runs.
    std::int32_t headlessCensusOwnPid() const override { return 2; }
    void putHeadlessSubagent(const std::string& key, const SubagentState& state) override {
        // The key must name an existing card, since `at` throws otherwise. A second put for the
        // same agentId replaces the first, so repeated refreshes don't grow the map.
        cards.at(key).subagents.insert_or_assign(state.agentId, state);
    }
    void dropHeadlessSubagent(const std::string& key, const std::string& agentId) override {
        cards.at(key).subagents.erase(agentId);
    }
};

// One headless refresh with ten candidates over 200 cards; target under 2 ms.
void refreshHeadlessRunsOverCards(benchmark::State& state) {
    struct Process {
        std::int32_t parent;
        std::vector<std::string> arguments;
    };
    // Held by shared pointer because the lambdas below are copied into the facts and must all go
    // on reading this one table.
    auto table = std::make_shared<std::map<std::int32_t, Process>>();
    HeadlessBenchHost host;
    for (int i = 0; i < 200; ++i) {
        SessionSnapshot card(at(0), TorvelClock::system());
        card.source = "claude";
        card.cliPid = 1000 + i;
        // Has to agree with what `live` reports for the same pid: card 7 has pid 1007 and start
        // time at(7), and `live` gives at(1007 - 1000).
        card.cliStartTime = at(i);
        host.cards.insert_or_assign("card-" + std::to_string(i), std::move(card));
        (*table)[1000 + i] = {10, {"claude"}};
    }
    // Each chain climbs from the run through a shell to a session: 4003 to 3003 to 1003, then to
    // the shell 10, whose parent 1 is not in the table.
    for (int i = 0; i < 10; ++i) {
        (*table)[3000 + i] = {1000 + i, {"zsh"}};
        (*table)[4000 + i] = {3000 + i, {"claude", "-p", "summarise"}};
    }
    (*table)[10] = {1, {"zsh"}};
    ClaudeChildProcessFacts facts;
    facts.links.live = [table](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
        if (!table->contains(pid)) return std::nullopt;
        return ClaudeChildLink::ProcessGeneration{pid, at(pid >= 1000 && pid < 1200 ? pid - 1000 : pid)};
    };
    facts.links.parentOf = [table](std::int32_t pid) -> std::optional<std::int32_t> {
        const auto found = table->find(pid);
        return found == table->end() ? std::nullopt : std::optional<std::int32_t>(found->second.parent);
    };
    facts.links.arguments = [table](std::int32_t pid) -> std::optional<std::vector<std::string>> {
        const auto found = table->find(pid);
        return found == table->end() ? std::nullopt : std::optional<std::vector<std::string>>(found->second.arguments);
    };
    // Gives an empty optional for any pid, so no run can be tied to a session through its
    // environment here.
    facts.links.environment = [](std::int32_t) { return std::optional<std::map<std::string, std::string>>(); };
    facts.running = [table](std::int32_t pid) { return table->contains(pid); };
    ClaudeCensusHeadless census(host, facts);
    for (int i = 0; i < 10; ++i) {
        ClaudeAgentList::Record record;
        record.pid = 4000 + i;
        census.observeClaudeCensusHeadless(record, "/p:pid:" + std::to_string(4000 + i), "/p");
    }
    // Later than any start time in the table, the latest being at(4009), so no process appears to
    // start in the future.
    TimePoint now = at(10'000);
    for (auto _ : state) {
        census.refreshClaudeCensusHeadlessSubagents(now);
        now = addingSeconds(now, 31);   // every row is due again
        benchmark::DoNotOptimize(census.claudeCensusHeadlessParents.size());
    }
    state.counters["rows"] = static_cast<double>(census.claudeCensusHeadlessParents.size());
}
BENCHMARK(refreshHeadlessRunsOverCards)->Unit(benchmark::kMillisecond);

// The heap a probe holds while Claude Code prints a list of exactly the cap; target under
// 1 MiB + 16 KiB above what it held before.
void probeHeapAtTheCap(benchmark::State& state) {
    const benchmarks::BenchmarkHome home;
    char pattern[] = "/tmp/torvel-probe-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "profile");
    std::filesystem::permissions(folder / "profile", std::filesystem::perms::owner_all);
    const std::filesystem::path program = folder / "claude";
    {
        // "[]" and spaces up to the cap, and some error text that is counted but never kept.
        std::ofstream script(program);
        // The enclosing braces close the stream before the script is run, as Linux refuses to
        // execute a file that is still open for writing. The final sleep keeps the process alive
        // for 50 ms after its output, which gives the sampler time to see the full buffer.
        script << "#!/bin/sh\nhead -c 300 /dev/zero | tr '\\0' e >&2\nprintf '['\n"
                  "head -c 1048573 /dev/zero | tr '\\0' ' '\nprintf ']'\nsleep 0.05\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    SystemClaudeAgentListProbe probe;
    probe.executable = [program] { return std::optional<std::string>(program.string()); };
    // The extra 300 bytes make room for the error text, which counts against the same limit as the
    // list.
    probe.maxOutputBytes = 1048576 + 300;
    std::int64_t worst = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const auto before = static_cast<std::int64_t>(::mallinfo2().uordblks);
        std::atomic<bool> done{false};
        // Starting from the baseline means a pass in which the heap never rises reports 0 and not
        // a negative number.
        std::atomic<std::int64_t> peak{before};
        std::thread sampler([&] {
            while (!done.load()) {
                const auto now = static_cast<std::int64_t>(::mallinfo2().uordblks);
                // A separate load and store is enough because the sampler is the sole writer of
                // `peak` while it runs.
                if (now > peak.load()) peak.store(now);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const ClaudeAgentListProbeResult result = probe.read((folder / "profile").string(), nullptr);
        done.store(true);
        // The thread refers to `done` and `peak` by reference, so it must end before they go out
        // of scope; joining also makes the last peak final before it is read.
        sampler.join();
        benchmark::DoNotOptimize(result.snapshot());
        worst = std::max(worst, peak.load() - before);
    }
    // In KiB, so the target above reads as 1040.
    state.counters["heldKiB"] = static_cast<double>(worst) / 1024;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(probeHeapAtTheCap)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
