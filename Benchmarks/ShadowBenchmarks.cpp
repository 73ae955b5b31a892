#include "TorvelCore/Shadows/AlphaMask.h"
#include "TorvelCore/Shadows/ShadowBlur.h"
#include "TorvelCore/Shadows/ShadowNinePatch.h"

#include <benchmark/benchmark.h>

using namespace torvel;

namespace {

// What a renderer without shaders spends, once per look, on the pictures its shadows are drawn from.

// The needs-you plate's glow line, grabbed at 372 × 3 pixels and blurred 4 pixels.
void shadowOfAGlowLine(benchmark::State& state) {
    AlphaMask line = AlphaMask::clear(372, 3);
    line.alpha.assign(line.alpha.size(), 1.0F);
    const ShadowBlur blur{4, 9, 0};
    for (auto _ : state) benchmark::DoNotOptimize(blur.cast(line));
}
BENCHMARK(shadowOfAGlowLine)->Unit(benchmark::kMicrosecond);

// The needs-you plate's shadow (corner 14, blur 8): its nine-patch, whatever the plate's size.
void ninePatchShadowOfAPlate(benchmark::State& state) {
    const ShadowBlur blur{8, 17, 0};
    for (auto _ : state) {
        const ShadowNinePatch patch = ShadowNinePatch::plan(404, 180, 14, blur.reach());
        benchmark::DoNotOptimize(blur.cast(patch.source()));
    }
}
BENCHMARK(ninePatchShadowOfAPlate)->Unit(benchmark::kMicrosecond);

// A dragged card's row, grabbed at 420 × 80 pixels as it lifts and blurred 6 pixels.
void shadowOfALiftedRow(benchmark::State& state) {
    AlphaMask row = AlphaMask::roundedRectangle(420, 80, 6, 0, 408, 80, 12);
    const ShadowBlur blur{6, 13, 0};
    for (auto _ : state) benchmark::DoNotOptimize(blur.cast(row));
}
BENCHMARK(shadowOfALiftedRow)->Unit(benchmark::kMicrosecond);

} // namespace
