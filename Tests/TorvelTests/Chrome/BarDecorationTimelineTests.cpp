/*
 * Checks the rules for what a decoration shows at a given moment, and the grid its ticks fall on.
 * phase sorts the inputs into frozen, still, ticking or standing, and sample turns them and a tick
 * into a time and a still flag. CastClockSchedule counts its instants in whole intervals from the
 * reference date, 2001-01-01T00:00:00Z, so clocks started at different moments meet on the same
 * ones.
 */
#include "Torvel/Chrome/BarDecoration/BarDecorationTimeline.h"
#include "Torvel/Creatures/CastClockSchedule.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using Phase = BarDecorationTimeline::Phase;
using Inputs = BarDecorationTimeline::Inputs;

// Starts from the defaults, which tick, so a row that ends in another phase does so because of the
// fields it changes.
Inputs with(const std::function<void(Inputs&)>& change) {
    Inputs inputs;
    change(inputs);
    return inputs;
}

TimePoint at(const std::string& iso, int extraMilliseconds = 0) {
    // The parse result is dereferenced unchecked, so iso must be a valid time. The milliseconds
    // are added separately to place an instant on or off the grid.
    return *ISO8601::parse(iso) + std::chrono::milliseconds(extraMilliseconds);
}

} // namespace

TEST(BarDecorationTimeline, decidesBetweenFrozenStillTickingAndStanding) {
    struct Case {
        std::string name;
        Inputs inputs;
        Phase phase;
    };
    const std::vector<Case> cases{
        {"defaults tick", Inputs{}, Phase::ticking},
        {"frozen wins over reduced motion", with([](Inputs& i) {
             // With both set, the frozen time decides and the reduced-motion setting is not
             // consulted for the phase.
             i.frozenTime = 12.5;
             i.accessibilityReduceMotion = true;
         }),
         Phase::frozen},
        {"reduced motion holds the still pose", with([](Inputs& i) { i.accessibilityReduceMotion = true; }),
         Phase::still},
        {"override off ticks despite the setting", with([](Inputs& i) {
             i.accessibilityReduceMotion = true;
             // The override is optional. Once set it replaces the accessibility setting in either
             // direction: false ticks although the setting is on, and true in the next row is
             // still although it is off.
             i.reduceMotionOverride = false;
         }),
         Phase::ticking},
        {"override on is still despite the setting", with([](Inputs& i) { i.reduceMotionOverride = true; }),
         Phase::still},
        {"hidden panel stands", with([](Inputs& i) { i.gatePanelVisible = false; }), Phase::standing},
        {"hidden panel ticks where asked", with([](Inputs& i) {
             i.gatePanelVisible = false;
             i.animatesWhilePanelHidden = true;
         }),
         Phase::ticking},
        {"asleep stands even where hidden ticking is asked", with([](Inputs& i) {
             i.gatePanelVisible = false;
             i.animatesWhilePanelHidden = true;
             // animatesWhilePanelHidden lifts only the panel's condition; a gate that is not awake
             // still stops the ticks.
             i.gateAwake = false;
         }),
         Phase::standing},
        // the gate's own reduced-motion flag pauses, but it is not the still pose
        {"gate reducing motion stands", with([](Inputs& i) {
             i.animatesWhilePanelHidden = true;
             i.gateReduceMotion = true;
         }),
         Phase::standing},
        {"ambient animations off stand", with([](Inputs& i) { i.ambientAnimationsActive = false; }),
         Phase::standing},
    };
    for (const Case& each : cases) EXPECT_EQ(BarDecorationTimeline::phase(each.inputs), each.phase) << each.name;
}

TEST(BarDecorationTimeline, samplesCarryTheTickTimeSinceTheReferenceDateOnlyWhileTicking) {
    const TimePoint tick = at("2001-01-01T00:01:00Z", 50);
    // The tick lies one minute and 50 ms after the reference date, hence 60.05 s. The samples
    // below get the same tick but ignore it, giving the frozen time or 0.
    EXPECT_EQ(BarDecorationTimeline::sample(Inputs{}, tick), (BarDecorationSample{60.05, false}));
    EXPECT_EQ(BarDecorationTimeline::sample(with([](Inputs& i) { i.frozenTime = 7; }), tick),
              (BarDecorationSample{7, false}));
    EXPECT_EQ(BarDecorationTimeline::sample(with([](Inputs& i) { i.reduceMotionOverride = true; }), tick),
              (BarDecorationSample{0, true}));
    EXPECT_EQ(BarDecorationTimeline::sample(with([](Inputs& i) { i.ambientAnimationsActive = false; }), tick),
              (BarDecorationSample{0, false}));
}

TEST(CastClockSchedule, ticksOnTheSameGridForEveryoneWhateverTheStart) {
    const CastClockSchedule schedule(50);
    const TimePoint first = at("2025-01-31T09:05:00Z", 13);
    const TimePoint second = first + std::chrono::milliseconds(20);  // created 20 ms later
    // The starts lie 13 and 33 ms past the second, and both round up to the instant at 50 ms. The
    // first list then runs 50, 100, 150, 200 and the second 50, 100, 150, so the first three
    // entries agree.
    const std::vector<TimePoint> a = schedule.entries(first, 4);
    const std::vector<TimePoint> b = schedule.entries(second, 3);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a.front(), at("2025-01-31T09:05:00Z", 50));
    EXPECT_EQ(std::vector<TimePoint>(a.begin(), a.begin() + 3), b);
    for (std::size_t i = 1; i < a.size(); ++i) {
        EXPECT_EQ(a[i] - a[i - 1], std::chrono::milliseconds(50));
    }
}

TEST(CastClockSchedule, startsAtTheStartWhenItFallsOnTheGrid) {
    const CastClockSchedule schedule(50);
    const TimePoint onGrid = at("2025-01-31T09:05:00Z", 100);
    // firstEntry may return the start itself, while entryAfter is strictly later: from 100 ms it
    // gives 150.
    EXPECT_EQ(schedule.firstEntry(onGrid), onGrid);
    EXPECT_EQ(schedule.entryAfter(onGrid), at("2025-01-31T09:05:00Z", 150));
    // Before the reference date the grid continues backwards.
    const TimePoint early = at("2000-12-31T23:59:59Z", 970);
    // The start is 30 ms before the reference date, so rounding up to the next multiple of 50 ms
    // gives the date itself. Rounding towards later times has to hold for negative offsets too.
    EXPECT_EQ(schedule.firstEntry(early), at("2001-01-01T00:00:00Z"));
    EXPECT_DOUBLE_EQ(CastClockSchedule::secondsSinceReferenceDate(at("2000-12-31T23:59:59Z")), -1);
    // An interval that could not tick is read as the shortest one.
    EXPECT_EQ(CastClockSchedule(0).intervalMs(), 1);
    // An interval of -5 is read as 1 ms, so the next entry comes one millisecond later.
    EXPECT_EQ(CastClockSchedule(-5).entryAfter(onGrid), onGrid + std::chrono::milliseconds(1));
}
