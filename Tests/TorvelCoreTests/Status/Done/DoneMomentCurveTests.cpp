#include "TorvelCore/Status/Done/DoneMomentCurve.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(DoneMomentCurve, risesHoldsAndSettlesOnTheFootLight) {
    using DoneMomentCurve::frame;
    EXPECT_EQ(frame(0), (DoneMomentCurve::Frame{0, 0, 0}));
    EXPECT_EQ(frame(-1), frame(0));
    EXPECT_EQ(frame(2.0), DoneMomentCurve::end);
    EXPECT_EQ(frame(7.5), DoneMomentCurve::end);

    struct Case {
        double time;
        double glow;
        double edgeGlow;
        double footGlow;
    };
    const std::vector<Case> cases{
        {0.1, -1, -1, 0},      // the foot is still dark
        {0.2, -1, 1, -1},      // the edge is full between its rise and its fall
        {0.35, 1, -1, -1},     // the glow is full between its rise and its fall
        {0.4, 1, -1, 0.42},    // the foot's peak
        {0.95, -1, 0, -1},     // the edge is out after 0.9 s
        {1.2, 0, 0, 0.32},     // the glow is out after 1.1 s; the foot is halfway down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const auto f = frame(c.time);
        if (c.glow >= 0) {
            EXPECT_NEAR(f.glow, c.glow, 1e-9);
        }
        if (c.edgeGlow >= 0) {
            EXPECT_NEAR(f.edgeGlow, c.edgeGlow, 1e-9);
        }
        if (c.footGlow >= 0) {
            EXPECT_NEAR(f.footGlow, c.footGlow, 1e-9);
        }
    }
}

TEST(DoneMomentCurve, easingsAreMonotonicFromZeroToOne) {
    EXPECT_NEAR(DoneMomentCurve::easeOut(0.5), 0.966, 0.001);
    EXPECT_NEAR(DoneMomentCurve::easeOutCubic(0.5), 0.872, 0.001);
    for (const auto ease : {&DoneMomentCurve::easeOut, &DoneMomentCurve::easeOutCubic}) {
        EXPECT_EQ(ease(-0.5), 0);
        EXPECT_EQ(ease(1.5), 1);
        double previous = 0;
        for (int i = 1; i <= 100; ++i) {
            const double value = ease(i / 100.0);
            EXPECT_GE(value, previous);
            previous = value;
        }
    }
}

} // namespace
} // namespace torvel
