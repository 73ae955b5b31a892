#include "Torvel/Panel/Island/TypingCaretPulse.h"

#include "Torvel/Panel/Motion/NotchCurve.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

double eased(double t) { return 0.95 - 0.87 * NotchCurve::easeInOutShape.progress(t); }

TEST(TypingCaretPulse, breathesOnceASecondOnItsStepsOfTheDecorationClock) {
    struct Case {
        double time;
        bool isStill;
        double opacity;
    };
    const double second = 800'000'000;  // a clock time of today's size
    for (const Case& row : {
             Case{second, false, 0.95},             // fully lit at each whole second
             Case{second + 0.5, false, 0.08},       // faintest half a second later
             Case{second + 0.2, false, eased(0.4)},
             Case{second + 0.8, false, eased(0.4)}, // and back the same way
             Case{second + 0.25, false, eased(0.4)}, // held between its steps
             Case{second + 0.3, false, eased(0.6)},
             Case{second + 0.95, false, eased(0.2)},
             Case{-0.5, false, 0.08},               // negative times keep the same phase
             Case{-3.0, false, 0.95},
             Case{second + 0.5, true, 0.7},         // the still pose stands between lit and faint
         }) {
        EXPECT_NEAR(TypingCaretPulse::opacity(row.time, row.isStill), row.opacity, 1e-6) << row.time - second;
    }
}

} // namespace
} // namespace torvel
