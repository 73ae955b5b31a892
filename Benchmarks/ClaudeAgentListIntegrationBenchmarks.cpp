/*
 * Times merging one decoded agent list into a store that already holds cards. Decoding and filling
 * the store happen once, outside the loop, so later passes repeat the merge on cards an earlier
 * pass has already been through. The home is declared before the store and is therefore destroyed
 * after it.
 */
#include "BenchmarkHome.h"
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelCore/Claude/ClaudeAgentListDecode.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace torvel;

namespace {

// One read of a 50-record list integrated over 200 cards on the main thread; target under 10 ms.
void integrateAgentListOverCards(benchmark::State& state) {
    benchmarks::ensureApplication();
    const benchmarks::BenchmarkHome home;
    std::string bytes = "[";
    for (int i = 0; i < 50; ++i) {
        if (i > 0) bytes += ",";
        bytes += R"({"sessionId":"listed-)" + std::to_string(i) + R"(","cwd":"/srv/w","name":"Task )" +
                 std::to_string(i) + R"(","status":")" + (i % 2 ? "waiting" : "busy") + R"("})";
    }
    bytes += "]";
    // std::get throws if the list does not decode to a snapshot, so a malformed sample cannot
    // reach the loop.
    const auto snapshot = std::get<ClaudeAgentList::Snapshot>(ClaudeAgentList::decode(bytes));
    const testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    store.claudeAgentListCards().claudeSourceIsEnabled = [] { return true; };
    StoreCore::Sessions cards;
    for (int i = 0; i < 200; ++i) {
        SessionSnapshot card(std::nullopt, store.statusEngine().clock());
        // The first 25 cards share their ids with listed records; records 25 to 49 start without a
        // card, and the other 175 cards are not in the list.
        card.providerSessionId = i < 25 ? "listed-" + std::to_string(i) : "hook-" + std::to_string(i);
        cards.insert_or_assign(i < 25 ? "listed-" + std::to_string(i) : "hook-" + std::to_string(i), std::move(card));
    }
    store.setSessions(std::move(cards));
    const TimePoint now = WallClock::now();
    for (auto _ : state) {
        store.claudeAgentListCards().integrateClaudeAgentList(snapshot, "/bench/profile", now, false);
        benchmark::DoNotOptimize(store.sessionMap().size());
    }
    benchmarks::settle();
}
BENCHMARK(integrateAgentListOverCards)->Unit(benchmark::kMillisecond);

} // namespace
