#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Status/Done/DoneRecordLog.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

using namespace torvel;

namespace {

const TimePoint born = timePointFromSecondsSince1970(1'700'000'000);
const TimePoint now = addingSeconds(born, 3'600);

// Cards resting after a clean turn end, none yet at the first quiet threshold.
DoneRecordLog::Sessions restingSessions(int count) {
    const TorvelClock clock([] { return born; });
    DoneRecordLog::Sessions sessions;
    for (int i = 0; i < count; ++i) {
        SessionSnapshot session(born, clock);
        session.source = i % 2 ? "claude" : "codex";
        session.status = AgentActivity::idle;
        session.turnEndSeen = true;
        session.enteredBucketAt = addingSeconds(now, -2 * 60);
        if (i % 4 == 0) session.gitFacts = SessionGitFacts{false, true, 0};
        sessions.emplace("session-" + std::to_string(i), std::move(session));
    }
    return sessions;
}

// The cards seen once already, so a look has nothing to write; with `revisions`, no card moved
// since. The target without revisions: under 0.5 ms per look over 200 cards.
void observeRepeatedly(benchmark::State& state, const DoneRecordLog::Sessions& sessions,
                       const CardRevisions* revisions) {
    char folder[] = "/tmp/torvel-done-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    DoneRecordLog log(true, std::string(folder) + "/done-record.jsonl", 8'388'608);
    log.observe(sessions, now, revisions);
    for (auto _ : state) {
        log.observe(sessions, now, revisions);
        benchmark::ClobberMemory();
    }
    if (log.sequence() != 0) state.SkipWithError("a look wrote rows");
    ::rmdir(folder);
}

void observeSessionsWithNothingToWrite(benchmark::State& state) {
    observeRepeatedly(state, restingSessions(200), nullptr);
}

// The derived refresh's look: it should cost the same with 20 cards as with 2,000.
void observeSessionsWithNothingMoved(benchmark::State& state) {
    CardRevisions revisions;
    revisions.bumpAll();
    revisions.settle();
    observeRepeatedly(state, restingSessions(static_cast<int>(state.range(0))), &revisions);
}

} // namespace

BENCHMARK(observeSessionsWithNothingToWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(observeSessionsWithNothingMoved)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
