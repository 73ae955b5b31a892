/*
 * Checks the arithmetic of a layout that fills what it is offered and hangs its child from the top
 * centre. size gives the layout's own extent and place gives the child's offer and anchor point,
 * with width and height handled separately.
 */
#include "Torvel/Card/TopAnchoredFillLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace {

using namespace torvel::TopAnchoredFillLayout;

constexpr double infinite = std::numeric_limits<double>::infinity();

TEST(TopAnchoredFillLayout, takesEveryFiniteOfferAndTheChildsSizeOtherwise) {
    struct Case {
        const char* what;
        Proposal offer;
        std::optional<Size> child;
        Size expected;
    };
    // An absent, infinite or NaN dimension falls back to the child's: {NaN, 50} with a 200 by 100
    // child gives 200 by 50.
    const std::vector<Case> cases{
        {"no child", {400.0, 600.0}, std::nullopt, {0, 0}},
        {"finite offer", {400.0, 600.0}, Size{200, 100}, {400, 600}},
        {"height open", {400.0, std::nullopt}, Size{200, 100}, {400, 100}},
        {"unbounded", {infinite, infinite}, Size{200, 100}, {200, 100}},
        {"zero", {0.0, 0.0}, Size{200, 100}, {0, 0}},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 50.0}, Size{200, 100}, {200, 50}},
    };
    for (const Case& c : cases) EXPECT_EQ(size(c.offer, c.child), c.expected) << c.what;
}

TEST(TopAnchoredFillLayout, offersTheBoundsForUnboundedDimensionsAndHangsFromTheTopCentre) {
    struct Case {
        const char* what;
        Proposal offer;
        Placement expected;
    };
    // The anchor is the middle of the top edge: x = 10 + 400 / 2 = 210, y = 20.
    const std::vector<Case> cases{
        {"finite", {400.0, 600.0}, {{400.0, 600.0}, 210, 20}},
        {"open height stays open", {400.0, std::nullopt}, {{400.0, std::nullopt}, 210, 20}},
        {"unbounded takes the bounds", {infinite, infinite}, {{400.0, 600.0}, 210, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(place(c.offer, 10, 20, {400, 600}), c.expected) << c.what;
}

} // namespace
