#include "BenchmarkHome.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/Liveness/VisibilityCensus.h"
#include "TorvelCore/Session/HookEvent.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>
#include <unistd.h>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;

namespace {

constexpr int cardCount = 200;

// Two hundred resting cards, each watched under this process's own (live) pid: nothing is due.
std::unique_ptr<AppState> storeWithRestingCards() {
    auto store = std::make_unique<AppState>();
    for (int index = 0; index < cardCount; ++index) {
        const std::string payload = R"({"hook_event_name":"SessionStart","session_id":"rest-)" + std::to_string(index) +
                                    R"(","cwd":"/home/dev/work/app-)" + std::to_string(index % 20) +
                                    R"(","_source":"claude","_ppid":)" + std::to_string(::getpid()) + "}";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) store->handleEvent(*event);
    }
    QCoreApplication::processEvents();
    return store;
}

// The 3-second heartbeat with nothing to do: every card probed, none removed (target: < 2 ms).
void heartbeatTickOverRestingCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    auto store = storeWithRestingCards();
    for (auto _ : state) store->cleanupIdleSessions();
    if (store->sessionMap().size() != static_cast<std::size_t>(cardCount)) state.SkipWithError("a card was removed");
}

// Which cards the panel hides (target: < 0.5 ms).
void hiddenSessionIdsOverCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    auto store = storeWithRestingCards();
    for (auto _ : state) benchmark::DoNotOptimize(store->hiddenSessionIds());
}

// The visibility census of every card, derived, encoded and written (target: < 10 ms).
void visibilityCensusOfCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    auto store = storeWithRestingCards();
    for (auto _ : state) store->writeVisibilityCensus();
}

} // namespace

BENCHMARK(heartbeatTickOverRestingCards)->Unit(benchmark::kMillisecond);
BENCHMARK(hiddenSessionIdsOverCards)->Unit(benchmark::kMillisecond);
BENCHMARK(visibilityCensusOfCards)->Unit(benchmark::kMillisecond);
