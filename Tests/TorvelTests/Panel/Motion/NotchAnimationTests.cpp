/*
 * Checks motion from the bottom up: the spring and the Bezier curve as plain functions of elapsed
 * time, then the named curves built on them, then the rule that picks a curve for an arriving
 * card. Times are in seconds and progress runs from 0 to 1, which an underdamped spring may pass
 * on its way. The named springs are compared by their parameters and settle time, because their
 * shape is already covered by the spring tests.
 */
#include "TorvelCore/Support/CubicBezierCurve.h"
#include "Torvel/Panel/Motion/DampedSpring.h"
#include "Torvel/List/NeedsYouArrivalForm.h"
#include "Torvel/Panel/Motion/NotchAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// The spring's largest value over a span, sampled finely.
double peak(const DampedSpring& spring, double until) {
    // Starting from 0 means a spring that never rises reports 0. The true peak can lie between two
    // samples, at most 0.00025 s from the nearer one, so callers compare it with a tolerance.
    double highest = 0;
    for (double t = 0; t <= until; t += 0.0005) highest = std::max(highest, spring.value(t));
    return highest;
}

} // namespace

TEST(DampedSpring, startsAtRestAtZeroAndSettlesAtOne) {
    // The damping values cover all three regimes: 0.82, 0.65 and 0.9 are below critical, 1.0 is
    // critical and 1.6 is above.
    const std::vector<DampedSpring> springs{{0.42, 0.82}, {0.38, 1.0}, {0.3, 0.65}, {0.35, 0.9}, {0.4, 1.6}};
    for (const DampedSpring& spring : springs) {
        SCOPED_TRACE(std::to_string(spring.response) + " / " + std::to_string(spring.dampingFraction));
        EXPECT_EQ(spring.value(0), 0);
        EXPECT_EQ(spring.value(-1), 0);
        // Released at rest: it barely moves in the first instant.
        EXPECT_LT(spring.value(0.001), 0.01);
        const double settle = spring.settleTime();
        ASSERT_TRUE(std::isfinite(settle));
        EXPECT_GT(settle, 0);
        // The settle time is a promise about everything after it: from that instant on, the value
        // must stay within 0.001 of 1, so a later swing out of the band fails. The assert stops at
        // the first bad sample instead of reporting hundreds.
        for (double t = settle; t < settle + 3; t += 0.01) ASSERT_NEAR(spring.value(t), 1, 0.001) << t;
        EXPECT_NEAR(spring.value(60), 1, 1e-9);
    }
}

TEST(DampedSpring, overshootsOnlyBelowCriticalDamping) {
    EXPECT_LE(peak({0.38, 1.0}, 3), 1.0) << "critically damped";
    EXPECT_LE(peak({0.4, 1.6}, 5), 1.0) << "overdamped";
    // Formulas for damping away from critical divide by a root that nears zero here:
    // sqrt(1.0000001² − 1) is about 0.00045. This case catches rounding errors blown up by that
    // division.
    EXPECT_LE(peak({0.4, 1.0000001}, 3), 1.0) << "a hair over critical";
    const double pop = peak({0.3, 0.65}, 3);
    // A damping ratio of 0.65 overshoots by exp(-pi * 0.65 / sqrt(1 - 0.65^2)) (about 6.8 %).
    EXPECT_NEAR(pop - 1, std::exp(-std::numbers::pi * 0.65 / std::sqrt(1 - 0.65 * 0.65)), 1e-3);
    // By the same formula a ratio of 0.82 overshoots by only about 1.1 %, so this checks just that
    // 1 is passed.
    EXPECT_GT(peak({0.42, 0.82}, 3), 1.0);
}

TEST(DampedSpring, theResponseIsTheUndampedPeriod) {
    // Without damping the value follows 1 − cos(2πt / response): with a response of 0.5 it is 1 −
    // cos(π) = 2 at 0.25 and 1 − cos(2π) = 0 at 0.5. It swings for ever, hence the infinite settle
    // time.
    const DampedSpring undamped{0.5, 0};
    EXPECT_NEAR(undamped.value(0.25), 2, 1e-9) << "half a period: the far turning point";
    EXPECT_NEAR(undamped.value(0.5), 0, 1e-9) << "a whole period: back where it started";
    EXPECT_TRUE(std::isinf(undamped.settleTime()));
    // A stiffer spring of the same damping settles proportionally sooner.
    EXPECT_NEAR((DampedSpring{0.2, 1}.settleTime() * 2), (DampedSpring{0.4, 1}.settleTime()), 1e-6);
    // No response at all: there from the first instant.
    EXPECT_EQ((DampedSpring{0, 1}.value(0.001)), 1);
    // A zero response must be handled apart, since the spring's frequency is 2π divided by it.
    EXPECT_EQ((DampedSpring{0, 1}.settleTime()), 0);
}

TEST(CubicBezierCurve, mapsElapsedTimeToProgressAlongTheCurve) {
    const CubicBezierCurve linear{0, 0, 1, 1};
    const CubicBezierCurve zone = NotchAnimation::zoneMoveShape;
    const CubicBezierCurve gentle = NotchAnimation::gentleCurve.curve;
    for (double x : {0.0, 0.1, 0.33, 0.5, 0.9, 1.0}) EXPECT_NEAR(linear.progress(x), x, 1e-9);
    for (const CubicBezierCurve& curve : {zone, gentle, NotchCurve::easeOutShape, NotchCurve::easeInOutShape}) {
        EXPECT_EQ(curve.progress(0), 0);
        EXPECT_EQ(curve.progress(1), 1);
        // Times outside 0 to 1 clamp to the ends, so a late or early frame can't run past the
        // curve.
        EXPECT_EQ(curve.progress(-0.5), 0);
        EXPECT_EQ(curve.progress(1.5), 1);
        double previous = 0;
        for (double x = 0.01; x < 1; x += 0.01) {
            const double y = curve.progress(x);
            // Progress may never fall as time advances; the 1e-9 slack only absorbs rounding
            // between neighbouring samples.
            ASSERT_GE(y, previous - 1e-9) << x;
            previous = y;
        }
    }
    // The symmetric ease-in-out passes the middle at the middle; the zone curve starts slow.
    EXPECT_NEAR(NotchCurve::easeInOutShape.progress(0.5), 0.5, 1e-6);
    EXPECT_LT(zone.progress(0.2), 0.1);
    EXPECT_GT(gentle.progress(0.2), 0.6) << "the gentle curve rushes in and glides out";
}

TEST(NotchAnimation, namesItsCurvesWithTheirTimings) {
    using Kind = NotchCurve::Kind;
    // Spring rows fill response and damping, the others duration and delay. The zeros in the
    // remaining columns are placeholders that the loop doesn't compare.
    struct Case {
        std::string name;
        NotchCurve curve;
        Kind kind;
        double response;
        double damping;
        double duration;
        double delay;
    };
    const std::vector<Case> cases{
        {"open", NotchAnimation::open, Kind::spring, 0.42, 0.82, 0, 0},
        {"close", NotchAnimation::close, Kind::spring, 0.38, 1.0, 0, 0},
        {"pop", NotchAnimation::pop, Kind::spring, 0.3, 0.65, 0, 0},
        {"pillWidthRelax", NotchAnimation::pillWidthRelax, Kind::spring, 0.35, 0.9, 0, 0},
        {"micro", NotchAnimation::micro, Kind::easeOut, 0, 0, 0.12, 0},
        {"crossfade", NotchAnimation::crossfade, Kind::easeInOut, 0, 0, 0.18, 0},
        {"listRevealIn", NotchAnimation::listRevealIn, Kind::easeOut, 0, 0, 0.16, 0.04},
        {"listRevealOut", NotchAnimation::listRevealOut, Kind::easeOut, 0, 0, 0.08, 0},
        {"justDoneMove", NotchAnimation::justDoneMove, Kind::timingCurve, 0, 0, 0.28, 0},
        {"needsYouMove", NotchAnimation::needsYouMove, Kind::timingCurve, 0, 0, 0.22, 0},
        {"gentleFade", NotchAnimation::gentleFade, Kind::timingCurve, 0, 0, 0.18, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(each.curve.kind, each.kind);
        if (each.kind == Kind::spring) {
            EXPECT_EQ(each.curve.spring, (DampedSpring{each.response, each.damping}));
            EXPECT_EQ(each.curve.blendDuration, 0);
            // A spring has no fixed length, so its total duration is its settle time, not its
            // response.
            EXPECT_EQ(each.curve.totalDuration(), each.curve.spring.settleTime());
        } else {
            EXPECT_EQ(each.curve.duration, each.duration);
            EXPECT_EQ(each.curve.delay, each.delay);
            // The delay counts towards the total: listRevealIn takes 0.04 + 0.16 = 0.2.
            EXPECT_DOUBLE_EQ(each.curve.totalDuration(), each.delay + each.duration);
        }
    }
    EXPECT_EQ(NotchAnimation::justDoneMove.curve, NotchAnimation::needsYouMove.curve);
    EXPECT_EQ(NotchAnimation::gentleFade.curve, (CubicBezierCurve{0.23, 1, 0.32, 1}));
    EXPECT_EQ(NotchAnimation::gentleCurve.kind, Kind::unitCurve);
}

TEST(NotchAnimation, timedCurvesWaitOutTheirDelayAndEndOnTime) {
    const NotchCurve& in = NotchAnimation::listRevealIn;
    EXPECT_EQ(in.progress(0.02), 0);
    EXPECT_EQ(in.progress(0.04), 0);
    EXPECT_GT(in.progress(0.05), 0);
    EXPECT_LT(in.progress(0.19), 1);
    EXPECT_EQ(in.progress(0.2), 1) << "ends 0.2 s after insertion";
    // Both times are half of their curve's length (0.14 of 0.28 and 0.11 of 0.22), so a shared
    // shape must give the same progress.
    EXPECT_NEAR(NotchAnimation::justDoneMove.progress(0.14), NotchAnimation::needsYouMove.progress(0.11), 1e-12)
        << "one curve, two lengths";
    // The unit curve takes a fraction directly, so 0.5 matches 0.09 of the fade's 0.18 seconds.
    EXPECT_NEAR(NotchAnimation::gentleCurve.progress(0.5), NotchAnimation::gentleFade.progress(0.09), 1e-12);
    EXPECT_NEAR(NotchAnimation::close.progress(10), 1, 1e-9);
}

// The rows fix the precedence. A card that isn't arriving is instant even when it has a previous
// frame; reduced motion turns a possible travel into a fade; being inside the scroller does the
// same. Travel is left for an arriving card with a known previous frame and neither condition.
TEST(NeedsYouArrivalForm, choosesHowACardArrivesInTheNeedsYouZone) {
    using Kind = NeedsYouArrivalForm::Kind;
    const QRectF previous(10, 200, 300, 60);
    struct Case {
        std::string name;
        bool arriving;
        bool reduceMotion;
        bool insideScroller;
        std::optional<QRectF> previous;
        Kind kind;
        std::optional<NotchCurve> timing;
    };
    const std::vector<Case> cases{
        {"resting card", false, false, false, previous, Kind::instant, std::nullopt},
        {"resting card, reduced motion", false, true, false, std::nullopt, Kind::instant, std::nullopt},
        {"reduced motion fades gently", true, true, false, previous, Kind::fade, NotchAnimation::gentleFade},
        {"inside the plate's scroller", true, false, true, previous, Kind::fade, NotchAnimation::needsYouMove},
        {"no previous frame", true, false, false, std::nullopt, Kind::fade, NotchAnimation::needsYouMove},
        {"travels from where it was", true, false, false, previous, Kind::travel, NotchAnimation::needsYouMove},
    };
    for (const Case& each : cases) {
        const NeedsYouArrivalForm form =
            NeedsYouArrivalForm::choose(each.arriving, each.reduceMotion, each.insideScroller, each.previous);
        EXPECT_EQ(form.kind(), each.kind) << each.name;
        EXPECT_EQ(form.insertionTiming(), each.timing) << each.name;
        // The source frame is given only for travel; the fades report none even when a previous
        // frame was passed in.
        EXPECT_EQ(form.source(), each.kind == Kind::travel ? std::optional<QRectF>(previous) : std::nullopt)
            << each.name;
    }
}
