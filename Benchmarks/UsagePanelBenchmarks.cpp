// The usage area on every redraw of the island. Targets: one redraw's presentation over 20
// candidates with 8 selected, their displays, the header's fit and the drawer's candidate ids
// under 150 µs; one ring's inside-or-beside test with its font made once under 2 µs.
#include "BenchmarkHome.h"

#include "Torvel/UsagePanel/UsageHeaderFont.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/UsagePanel/IslandUsagePresentation.h"
#include "TorvelCore/UsagePanel/UsageHeaderFit.h"
#include "TorvelCore/UsagePanel/UsageNumberPlacement.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace torvel;
using namespace std::chrono_literals;

// Builds everything a redraw needs from one instant, so the benchmark can prepare it once and time
// only the presentation.
IslandUsagePresentation::Inputs redrawInputs(TimePoint now) {
    IslandUsagePresentation::Inputs inputs;
    inputs.expanded = true;
    std::vector<std::string> ticked;
    for (int index = 0; index < 20; ++index) {
        AccountMeter meter;
        meter.accountKey = "uuid-" + std::to_string(index);
        meter.email = "dev" + std::to_string(index) + "@corp.com";
        meter.fetchedAt = now - 90s;
        // The last index, 19, gives 86 and 62, so every percentage stays below 100 while no two
        // accounts share the same pair.
        meter.windows = RateWindows{RateWindow{10 + index * 4, now + 2h, 300}, RateWindow{5 + index * 3, now + 50h, 10080}};
        meter.hourlySparkline = {0, 120, 4000, 0, 9, 88, 1200, 0, 0, 30, 700, 5};
        inputs.candidates.push_back({"account-" + std::to_string(index), meter});
        // Ticks two in every five: 0, 1, 5, 6, 10, 11, 15 and 16, which makes the 8 selected
        // accounts.
        if (index % 5 < 2) ticked.push_back("account-" + std::to_string(index));
    }
    // account-3 is a candidate but not among the ticked ones, since 3 % 5 is 3.
    inputs.selection = UsageSelection::make(true, ticked, "account-3");
    inputs.now = now;
    inputs.timeContext = UsageTimeContext{"en_US_POSIX", "UTC", true};
    inputs.openDetailsAccount = "account-3";
    return inputs;
}

// Fixed widths, so the redraw measures the rules, not a font.
class CaptionWidths : public TextMeasurer {
public:
    // Counts bytes, not characters: "58%" measures 16.5, and a character outside ASCII would count
    // more than once.
    double width(std::string_view text, const TextFace&) const override { return 5.5 * static_cast<double>(text.size()); }
    double chevronWidth() const override { return 8; }
};

void usagePanelRedrawOverTwentyCandidates(benchmark::State& state) {
    const EnglishPanelStrings strings;
    const CaptionWidths measurer;
    // The time is taken once, so the inputs do not change between iterations.
    const IslandUsagePresentation::Inputs inputs = redrawInputs(WallClock::now());
    for (auto _ : state) {
        const UsagePanelPresentation presentation = IslandUsagePresentation::make(inputs, strings);
        // The presentation may have no main account, and the fit is then given a null display. The
        // pointer reaches into the presentation, which outlives the call.
        benchmark::DoNotOptimize(UsageHeaderFit::choose(240, false, presentation.main ? &presentation.main->display : nullptr,
                                                        false, strings, measurer));
        benchmark::DoNotOptimize(presentation.detailsCandidateIDs());
    }
}
BENCHMARK(usagePanelRedrawOverTwentyCandidates);

void usageRingNumberPlacementWithItsCachedFont(benchmark::State& state) {
    benchmarks::ensureApplication();
    // The cast gives null both when there is no application and when there is one without a GUI.
    // Fonts need the GUI kind, so the benchmark stops with an error instead of measuring without
    // it.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("measuring needs a GUI application");
        return;
    }
    UsageWindowDisplay window;
    window.shownPercentage = 58;
    window.percentageText = "58%";
    const UsageHeaderFont& measurer = UsageHeaderFont::shared();
    // Run once untimed, so that making the font is not charged to the first iteration.
    UsageNumberPlacement::isInside(window, UsageRingPalette::panel, measurer);
    for (auto _ : state) benchmark::DoNotOptimize(UsageNumberPlacement::isInside(window, UsageRingPalette::panel, measurer));
}
BENCHMARK(usageRingNumberPlacementWithItsCachedFont);

} // namespace
