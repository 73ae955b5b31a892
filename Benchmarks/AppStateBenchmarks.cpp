#include "BenchmarkHome.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/Driver/ReplySlot.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;
using benchmarks::settle;

namespace {

constexpr int sessionCount = 200;

// Heap bytes in use, which a store freed and built again reuses without growing the process.
std::int64_t heapInUseKiB() { return static_cast<std::int64_t>(::mallinfo2().uordblks) / 1024; }

std::int64_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE) / 1024;
}

// One Claude Code turn per session: prompt, tool call, tool result, stop.
std::vector<HookEvent> turns() {
    std::vector<HookEvent> events;
    for (int index = 0; index < sessionCount; ++index) {
        const std::string common = R"("session_id":"bench-)" + std::to_string(index) +
                                   R"(","cwd":"/home/dev/work/app-)" + std::to_string(index % 20) +
                                   R"(","_source":"claude","_ppid":)" + std::to_string(40000 + index);
        const std::vector<std::string> payloads = {
            R"({"hook_event_name":"UserPromptSubmit",)" + common + R"(,"prompt":"Run the test suite and fix failures"})",
            R"({"hook_event_name":"PreToolUse",)" + common +
                R"(,"tool_name":"Bash","tool_use_id":"toolu_)" + std::to_string(index) +
                R"(","tool_input":{"command":"make test","description":"Run the tests"}})",
            R"({"hook_event_name":"PostToolUse",)" + common +
                R"(,"tool_name":"Bash","tool_use_id":"toolu_)" + std::to_string(index) +
                R"(","tool_response":{"stdout":"Executed 42 tests, with 0 failures","stderr":""}})",
            R"({"hook_event_name":"Stop",)" + common + R"(,"prompt_response":"All 42 tests pass now."})",
        };
        for (const std::string& payload : payloads) {
            if (std::optional<HookEvent> event = HookEvent::make(payload)) events.push_back(*event);
        }
    }
    return events;
}

void storeHandlesATurnOfEverySession(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const std::vector<HookEvent> events = turns();
    if (events.size() != static_cast<std::size_t>(sessionCount) * 4) {
        state.SkipWithError("the sample payloads do not parse");
        return;
    }
    // The resident growth is read on the first pass only: later passes reuse the freed heap.
    static std::optional<std::int64_t> rssDelta;
    std::int64_t heapDelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        const std::int64_t residentBefore = residentKiB();
        const std::int64_t heapBefore = heapInUseKiB();
        auto store = testing::makeStore();
        state.ResumeTiming();
        for (const HookEvent& event : events) store->handleEvent(event);
        // The turn's end is the events' cost too: the derived refresh they deferred runs there.
        QCoreApplication::processEvents();
        state.PauseTiming();
        settle();
        if (!rssDelta) rssDelta = residentKiB() - residentBefore;
        heapDelta = heapInUseKiB() - heapBefore;
        if (store->sessionMap().size() != static_cast<std::size_t>(sessionCount)) {
            state.SkipWithError("a session did not get its card");
        }
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
    state.counters["storeRSSKiB"] = static_cast<double>(rssDelta.value_or(0));
    state.counters["storeHeapKiB"] = static_cast<double>(heapDelta);
}

// Every held permission request of many cards hangs up at once, as when a terminal with many
// agents closes: each hang-up drains one ask from a long queue.
void storeDrainsManyHeldAsksHangingUp(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const int askCount = static_cast<int>(state.range(0));
    std::vector<HookEvent> asks;
    for (int index = 0; index < askCount; ++index) {
        const std::string payload = R"({"hook_event_name":"PermissionRequest","session_id":"ask-)" +
                                    std::to_string(index) + R"(","_source":"claude","tool_name":"Bash",)"
                                    R"("tool_input":{"command":"rm -rf build"}})";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) asks.push_back(*event);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = testing::makeStore();
        for (int index = 0; index < askCount; ++index) {
            store->handlePermissionRequest(asks[static_cast<std::size_t>(index)], "conn:" + std::to_string(index),
                                           ReplySlot([](std::string) {}, "{}"));
        }
        settle();
        if (store->permissions().size() != static_cast<std::size_t>(askCount)) {
            state.SkipWithError("an ask was not held");
        }
        // The hook server hands hang-ups over as its hang-up watch reports them, 64 at a time.
        std::vector<std::vector<std::pair<std::string, std::string>>> batches;
        for (int index = 0; index < askCount; ++index) {
            if (index % 64 == 0) batches.emplace_back();
            batches.back().emplace_back("ask-" + std::to_string(index), "conn:" + std::to_string(index));
        }
        state.ResumeTiming();
        for (const auto& batch : batches) store->handlePeerDisconnects(batch);
        state.PauseTiming();
        if (!store->permissions().empty()) state.SkipWithError("an ask outlived its connection");
        store.reset();
        settle();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * askCount);
}

// A store holding 2,000 permission requests, one per card, as the app does while that many agents
// wait on the user.
testing::OwnedStore storeHoldingAsks(int askCount) {
    auto store = testing::makeStore();
    for (int index = 0; index < askCount; ++index) {
        const std::string payload = R"({"hook_event_name":"PermissionRequest","session_id":"held-)" +
                                    std::to_string(index) + R"(","cwd":"/home/dev/work/app-)" +
                                    std::to_string(index % 20) + R"(","_source":"claude","tool_name":"Bash",)"
                                    R"("tool_input":{"command":"make test"}})";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) {
            store->handlePermissionRequest(*event, "conn:" + std::to_string(index), ReplySlot([](std::string) {}, "{}"));
        }
    }
    settle();
    return store;
}

// With 2,000 asks held, one plain hook event on a card of its own and the end of its event-loop
// turn, where the refresh it deferred and the views' announcements run, as the hook server hands it
// over. The bridge gives a plain event 1 s.
void storeHandlesAPlainEventWithTwoThousandAsksHeld(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const int askCount = static_cast<int>(state.range(0));
    testing::OwnedStore store = storeHoldingAsks(askCount);
    if (store->permissions().size() != static_cast<std::size_t>(askCount)) state.SkipWithError("an ask was not held");
    std::vector<HookEvent> events;
    for (const char* name : {"UserPromptSubmit", "PreToolUse", "PostToolUse", "Stop"}) {
        const std::string payload = std::string(R"({"hook_event_name":")") + name +
                                    R"(","session_id":"plain","cwd":"/home/dev/work/plain","_source":"claude",)"
                                    R"("prompt":"go","tool_name":"Bash","tool_use_id":"toolu_plain",)"
                                    R"("tool_input":{"command":"make"}})";
        if (std::optional<HookEvent> event = HookEvent::make(payload)) events.push_back(*event);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        store->handleEvent(events[next++ % events.size()]);
        QCoreApplication::processEvents();
    }
    state.counters["heldAsks"] = static_cast<double>(store->permissions().size());
    state.SetItemsProcessed(state.iterations());
}

// With 2,000 asks held, one derived refresh: what every change of a card ends in.
void storeRefreshesDerivedStateWithTwoThousandAsksHeld(benchmark::State& state) {
    ensureApplication();
    const BenchmarkHome home;
    const int askCount = static_cast<int>(state.range(0));
    testing::OwnedStore store = storeHoldingAsks(askCount);
    if (store->permissions().size() != static_cast<std::size_t>(askCount)) state.SkipWithError("an ask was not held");
    for (auto _ : state) store->refreshDerivedState(store->statusEngine().clock()());
    state.counters["pinnedCards"] = static_cast<double>(store->pinnedPillFacts().count);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(storeHandlesATurnOfEverySession)->Unit(benchmark::kMillisecond);
BENCHMARK(storeDrainsManyHeldAsksHangingUp)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(storeHandlesAPlainEventWithTwoThousandAsksHeld)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeRefreshesDerivedStateWithTwoThousandAsksHeld)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
