#include "BenchmarkHome.h"
#include "Torvel/Persistence/PersistedSession.h"
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/Restore.h"
#include "Torvel/Persistence/SessionTitleStore.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelCore/Transcripts/TranscriptScanMemo.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;

namespace {

// A thousand saved cards of a busy day, none with a live process: each is rebuilt, checked and
// saved back. Target: under 100 ms on the main thread for the whole restore.
void restoreOfAThousandRecords(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const TimePoint now = WallClock::now();
    std::vector<PersistedSession> records;
    for (int index = 0; index < 1000; ++index) {
        PersistedSession record;
        record.sessionId = "bench-" + std::to_string(index);
        record.source = index % 3 == 0 ? "codex" : "claude";
        record.cwd = "/home/dev/work/app-" + std::to_string(index % 20);
        record.startTime = addingSeconds(now, -7200);
        record.lastActivity = addingSeconds(now, -60.0 * (index % 60));
        record.lastUserPrompt = "Run the test suite and fix failures";
        record.lastAssistantMessage = "All 214 tests pass.";
        record.cliPid = 3'000'000 + index;   // saved without a start time: counts as gone
        records.push_back(std::move(record));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = testing::makeStore([now] { return now; });
        store->providerTitles().refresh = [](const std::string&, const std::optional<std::string>&, bool) {};
        state.ResumeTiming();
        store->restore().restoreSessions(records);
        benchmark::DoNotOptimize(store->sessionMap().size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(restoreOfAThousandRecords)->Unit(benchmark::kMillisecond);

// A scan-memo hit costs one stat of the transcript. Target: under 10 µs.
void scanMemoHit(benchmark::State& state) {
    const BenchmarkHome home;
    const std::string path = home.path() + "/transcript.jsonl";
    std::ofstream(path) << "{}\n";
    TranscriptScanMemo memo;
    const auto reader = [](const std::string&) {
        TranscriptScanMemo::Conversation conversation{"opus", {}};
        for (int index = 0; index < 10; ++index) conversation.second.emplace_back(index % 2 == 0, "message text");
        return conversation;
    };
    memo.recent(path, reader);
    for (auto _ : state) benchmark::DoNotOptimize(memo.recent(path, reader));
}
BENCHMARK(scanMemoHit)->Unit(benchmark::kMicrosecond);

// The title of a 50 MB transcript comes from two 64 KiB windows, so it costs what a small one does.
void claudeTitleOfALargeTranscript(benchmark::State& state) {
    const BenchmarkHome home;
    const std::string path = home.path() + "/large.jsonl";
    {
        std::ofstream out(path);
        out << R"({"type":"custom-title","customTitle":"Refactor the parser"})" << "\n";
        const std::string row = R"({"type":"user","message":{"content":")" + std::string(1000, 'x') + "\"}}\n";
        for (std::size_t written = 0; written < 50'000'000; written += row.size()) out << row;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SessionTitleStore::readClaudeTitle(path));
}
BENCHMARK(claudeTitleOfALargeTranscript)->Unit(benchmark::kMicrosecond);

} // namespace
