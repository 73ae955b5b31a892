#include "TorvelCore/Status/Done/DoneRecordLog.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

using namespace torvel;

namespace {

// Two hundred cards resting after a clean turn end, seen once already, so a refresh has nothing to
// write. The target: under 0.5 ms per look over the whole map.
void observeSessionsWithNothingToWrite(benchmark::State& state) {
    char folder[] = "/tmp/torvel-done-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const TimePoint born = timePointFromSecondsSince1970(1'700'000'000);
    const TimePoint now = addingSeconds(born, 3'600);
    const TorvelClock clock([born] { return born; });
    DoneRecordLog::Sessions sessions;
    for (int i = 0; i < 200; ++i) {
        SessionSnapshot session(born, clock);
        session.source = i % 2 ? "claude" : "codex";
        session.status = AgentActivity::idle;
        session.turnEndSeen = true;
        session.enteredBucketAt = addingSeconds(now, -2 * 60);  // not yet at the first quiet threshold
        if (i % 4 == 0) session.gitFacts = SessionGitFacts{false, true, 0};
        sessions.emplace("session-" + std::to_string(i), std::move(session));
    }
    DoneRecordLog log(true, std::string(folder) + "/done-record.jsonl", 8'388'608);
    log.observe(sessions, now);
    for (auto _ : state) {
        log.observe(sessions, now);
        benchmark::ClobberMemory();
    }
    if (log.sequence() != 0) state.SkipWithError("a look wrote rows");
    ::rmdir(folder);
}

} // namespace

BENCHMARK(observeSessionsWithNothingToWrite)->Unit(benchmark::kMicrosecond);
