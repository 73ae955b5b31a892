/*
 * Times two costs over a store of 200 working cards: listing the intent feed's rows, and the
 * needs-you shortcut's observation. Both benchmarks set up the application and a BenchmarkHome
 * first, then have storeOfWorkingCards feed one hook event per session into a fresh store. The
 * timed loops send no further events, so they measure only the listing or the observation.
 */
#include "BenchmarkHome.h"
#include "Torvel/AppIntents/IntentFeed.h"
#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;
using benchmarks::settle;

namespace {

constexpr int sessionCount = 200;

// 200 cards of working Claude Code sessions in 20 folders.
testing::OwnedStore storeOfWorkingCards() {
    auto store = testing::makeStore();
    for (int index = 0; index < sessionCount; ++index) {
        // The folder repeats every 20 sessions, so bench-0, bench-20 and bench-40 share app-0 and
        // each folder ends up with ten cards.
        const std::string payload = R"({"hook_event_name":"PreToolUse","session_id":"bench-)" + std::to_string(index) +
                                    R"(","cwd":"/home/dev/work/app-)" + std::to_string(index % 20) +
                                    R"(","_source":"claude","tool_name":"Bash","tool_input":{"command":"make"}})";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) store->handleEvent(*event);
    }
    // Lets work the events queued on the event loop run here, so that it doesn't fall into the
    // first timed pass.
    QCoreApplication::processEvents();
    settle();
    return store;
}

// What a listing costs once the key is in memory: the feed's cards, their order, one HMAC each.
void intentFeedRowsOverTwoHundredCards(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const testing::OwnedStore store = storeOfWorkingCards();
    const Bytes secret(32, 7);
    const IntentStrings strings("en");
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<IntentFeed::Row> listed = IntentFeed::rows(*store, IntentFeed::feedCards(*store), false,
                                                                     strings, secret);
        rows = listed.size();
        benchmark::DoNotOptimize(listed.data());
    }
    // Looks at the last pass's count, after the loop so that the check isn't timed.
    if (rows != static_cast<std::size_t>(sessionCount)) state.SkipWithError("a card is missing from the feed");
}
BENCHMARK(intentFeedRowsOverTwoHundredCards)->Unit(benchmark::kMicrosecond);

// Every refresh of the store ends in the needs-you command's observation.
void needsYouObservationOverTwoHundredCardsNoneNeedingYou(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const testing::OwnedStore store = storeOfWorkingCards();
    for (auto _ : state) store->needsYouShortcut().observeNeedsYouShortcut();
}
BENCHMARK(needsYouObservationOverTwoHundredCardsNoneNeedingYou)->Unit(benchmark::kMicrosecond);

} // namespace
