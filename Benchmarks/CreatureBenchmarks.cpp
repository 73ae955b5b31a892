#include "TorvelCore/Creatures/Casting/CreatureCast.h"
#include "TorvelCore/Creatures/Scenes/CreaturePixelFit.h"
#include "TorvelCore/Creatures/Scenes/CreatureViewScenes.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace torvel;

namespace {

// A registry over a settings file of its own in a fresh folder, removed at the end.
struct BenchmarkCast {
    std::string folder = (std::filesystem::temp_directory_path() / ("torvel-creature-bench-" + std::to_string(::getpid()))).string();
    std::unique_ptr<CreatureCast> cast;

    BenchmarkCast() {
        std::filesystem::create_directories(folder);
        cast = std::make_unique<CreatureCast>(UserDefaults::atFilePath(folder + "/settings.json"), CreatureCast::builtInCollections(),
                                              CreatureCast::Host{});
    }
    ~BenchmarkCast() {
        cast.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Goal: at most 2 µs, writing nothing, for a card whose project is seated and noted.
void BM_CastingASeatedCard(benchmark::State& state) {
    BenchmarkCast fixture;
    CreatureCast& cast = *fixture.cast;
    const std::optional<std::string> session = "s1";
    const std::optional<std::string> project = "/work/app";
    const std::optional<std::string> source = "claude";
    cast.casting(session, project, std::nullopt, source);
    cast.noteProject(*project);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cast.casting(session, project, std::nullopt, source));
    }
}
BENCHMARK(BM_CastingASeatedCard);

// Goal: at most 50 µs over 200 live sessions with nothing to drop.
void BM_PruningTwoHundredLiveSessions(benchmark::State& state) {
    BenchmarkCast fixture;
    CreatureCast& cast = *fixture.cast;
    cast.setAssignmentMode(CreatureAssignmentMode::perSession);
    std::set<std::string> live;
    for (int i = 0; i < 200; ++i) {
        const std::string key = "session-" + std::to_string(i);
        live.insert(key);
        cast.casting(key, std::nullopt, std::nullopt, std::string("claude"));
    }
    for (auto _ : state) cast.prune(live);
}
BENCHMARK(BM_PruningTwoHundredLiveSessions);

// Goal: at most 10 µs for one frame of the desk scene.
void BM_WorkSceneDrawList(benchmark::State& state) {
    const SpeciesSpec& species = *CreatureCast::registrySpecies("tuxling");
    double t = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CreatureViewScenes::workCanvas(species, 42, 42, t));
        t += 0.05;
    }
}
BENCHMARK(BM_WorkSceneDrawList);

// What a tick of the cast clock costs a working creature before it knows whether to draw: its
// picture on whole device pixels, compared with the one on screen. Goal: at most 15 µs.
void BM_WorkScenePixelPictureAndCompare(benchmark::State& state) {
    const SpeciesSpec& species = *CreatureCast::registrySpecies("tuxling");
    const CreatureRect box = CreatureViewScenes::pixelBox(species, CreatureViewScene::work, 42, 1);
    CreaturePixelPicture shown;
    double t = 1000;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        CreaturePixelPicture next =
            CreaturePixelFit::picture(CreatureViewScenes::workCanvas(species, box.width, box.height, t), box.x, box.y, 1, 42, 42);
        if (!(next == shown)) {
            shown = std::move(next);
            ++drawn;
        }
        t += 0.05;
    }
    state.counters["drawnShare"] = benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WorkScenePixelPictureAndCompare);

} // namespace
