#include "BenchmarkHome.h"
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Done/SoundManager.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace torvel;
using benchmarks::BenchmarkHome;
using benchmarks::ensureApplication;

namespace {

constexpr int cardCount = 500;

// The settle and failure watchers at the end of every refresh, over cards that did not change:
// target under 50 µs per refresh.
void settleAndFailureWatchersOverUnchangedCards(benchmark::State& state) {
    BenchmarkHome home;
    ensureApplication();
    const testing::OwnedStore owned = testing::makeStore([] { return WallClock::now(); });
    StoreCore& store = *owned;
    StoreCore::Sessions cards;
    const TimePoint now = WallClock::now();
    for (int index = 0; index < cardCount; ++index) {
        SessionSnapshot card(now, store.statusEngine().clock());
        card.status = index % 3 == 0 ? AgentActivity::finishedFlare : AgentActivity::working;
        if (index % 7 == 0) card.failure = FailureInfo{"it broke", std::nullopt, now};
        cards.emplace("card-" + std::to_string(index), std::move(card));
    }
    store.setSessions(std::move(cards));
    store.settleSounds().observeSettleTransitions();
    store.settleSounds().observeFailurePins();
    for (auto _ : state) {
        store.settleSounds().observeSettleTransitions();
        store.settleSounds().observeFailurePins();
    }
}

// An output that starts nothing: the time measured is the player's own, from the request to the
// sink's start.
class SilentOutput final : public SoundOutput {
public:
    class Finished final : public SoundPlayback {
    public:
        bool isPlaying() const override { return false; }
        void stop() override {}
    };
    std::shared_ptr<SoundPlayback> play(const SoundClip& clip, double) override {
        benchmark::DoNotOptimize(clip.wave.get());
        return std::make_shared<Finished>();
    }
    void beep() override {}
};

// A cached event sound reads no file: target under 5 ms from the call to the sink's start.
void cachedEventSoundFromCallToSinkStart(benchmark::State& state) {
    BenchmarkHome home;
    ensureApplication();
    auto defaults = SettingsStore::defaults();
    defaults->set(true, "soundEnabled");
    defaults->set(true, "soundApprovalNeeded");
    SilentOutput output;
    SoundManager::Host host = SoundManager::Host::production();
    host.output = &output;
    host.quietReasons = [] { return std::set<QuietState::Reason>(); };
    SoundManager sounds(host);
    for (auto _ : state) sounds.handleEvent("PermissionRequest");
}

} // namespace

BENCHMARK(settleAndFailureWatchersOverUnchangedCards)->Unit(benchmark::kMicrosecond);
BENCHMARK(cachedEventSoundFromCallToSinkStart)->Unit(benchmark::kMicrosecond);
