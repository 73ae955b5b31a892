/*
 * Checks the picker's dial as geometry and as SVG text, then the sizes and background of the face
 * around it. The dial is designed on a 20 by 20 square; path fits that design into a rectangle,
 * and svg prints the resulting path. The face tests are separate tables, by compactness for the
 * sizes and by pointer state for the fill.
 */
#include "TorvelCore/UsagePicker/UsagePickerDial.h"
#include "TorvelCore/UsagePicker/UsagePickerFace.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using UsagePickerDial::Point;
using UsagePickerDial::Rect;

// The tolerance absorbs floating-point rounding from scaling; it is far below anything visible.
void expectNear(const Point& actual, const Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST(UsagePickerDial, laysTheDesignIntoTheRectangleScaledThenMoved) {
    const struct {
        const char* name;
        Rect in;
        double sx, sy, dx, dy;
    } cases[] = {
        {"design square", {0, 0, 20, 20}, 1, 1, 0, 0},
        {"stretched across only", {0, 0, 40, 20}, 2, 1, 0, 0},
        {"moved by its origin", {5, 5, 20, 20}, 1, 1, 5, 5},
        {"the compact face's dial", {0, 0, 12, 12}, 0.6, 0.6, 0, 0},
    };
    for (const auto& c : cases) {
        // Scales about the design's origin first and adds the offset afterwards, so the offset
        // itself is not scaled. For the 12-point dial the factor is 12 / 20 = 0.6, which puts the
        // arc's start at (1.92, 8.88); for the rectangle at (5, 5) it is (8.2, 19.8).
        const auto at = [&](double x, double y) { return Point{x * c.sx + c.dx, y * c.sy + c.dy}; };
        const UsagePickerDial::Path path = UsagePickerDial::path(c.in);
        SCOPED_TRACE(c.name);
        expectNear(path.arcStart, at(3.2, 14.8), "the arc starts at the base's left end");
        expectNear(path.arcEnd, at(16.8, 14.8), "and ends at its right end");
        // The radii scale separately, so a rectangle of 40 by 20 turns the circle into an ellipse
        // with radii 16 and 8.
        EXPECT_DOUBLE_EQ(path.arcRadiusX, 8 * c.sx);
        EXPECT_DOUBLE_EQ(path.arcRadiusY, 8 * c.sy);
        expectNear(path.ticks[0].from, at(10, 3), "top tick");
        expectNear(path.ticks[0].to, at(10, 5), "top tick");
        expectNear(path.ticks[1].from, at(4, 6.5), "left tick");
        expectNear(path.ticks[1].to, at(5.5, 7.5), "left tick");
        expectNear(path.ticks[2].from, at(16, 6.5), "right tick");
        expectNear(path.ticks[2].to, at(14.5, 7.5), "right tick");
        expectNear(path.needle.from, at(10, 12), "needle foot");
        expectNear(path.needle.to, at(13, 8), "needle tip");
        // The hub is given by its corner and size: from (9, 11) with sides of 2 its centre is (10,
        // 12), exactly the needle's foot.
        expectNear({path.hub.x, path.hub.y}, at(9, 11), "hub origin");
        EXPECT_DOUBLE_EQ(path.hub.width, 2 * c.sx);
        EXPECT_DOUBLE_EQ(path.hub.height, 2 * c.sy);
    }
}

TEST(UsagePickerDial, svgSweepsTheLongWayClockwiseAndClosesTheBase) {
    const std::string svg = UsagePickerDial::path({0, 0, 20, 20}).svg();
    // rfind from position 0 tests for a prefix. In the arc command the two 1s ask for the larger
    // arc and the clockwise direction, and Z draws the straight base back to the start. With
    // another flag the same end points would give a different arc.
    EXPECT_EQ(svg.rfind("M 3.2000 14.8000 A 8.0000 8.0000 0 1 1 16.8000 14.8000 Z", 0), 0u) << svg;
    EXPECT_NE(svg.find("M 10.0000 12.0000 L 13.0000 8.0000"), std::string::npos) << "the needle: " << svg;
}

TEST(UsagePickerFace, sizesFollowTheHeaderAndThePressOutweighsTheHover) {
    const struct {
        bool compact;
        // Both line widths are 0.0675 of the dial's side: 12 × 0.0675 = 0.81 and 14 × 0.0675 =
        // 0.945.
        double side, height, radius, lineWidth;
    } sizes[] = {{true, 12, 15, 4, 0.81}, {false, 14, 22, 6, 0.945}};
    for (const auto& size : sizes) {
        const UsagePickerFace::Metrics metrics = UsagePickerFace::metrics(size.compact);
        EXPECT_EQ(metrics.dialSide, size.side) << size.compact;
        EXPECT_EQ(metrics.height, size.height) << size.compact;
        EXPECT_EQ(metrics.cornerRadius, size.radius) << size.compact;
        EXPECT_DOUBLE_EQ(metrics.dialLineWidth, size.lineWidth) << size.compact;
    }
    const struct {
        bool pressed, hovered;
        std::optional<ThemeColor> fill;
    } cases[] = {
        {true, true, TorvelTheme::surfaceHover},
        {true, false, TorvelTheme::surfaceHover},
        {false, true, TorvelTheme::surface},
        {false, false, std::nullopt},
    };
    // Pressed gives the stronger fill whether or not the pointer is over the face, and with
    // neither there is no fill at all instead of a transparent colour.
    for (const auto& c : cases) {
        EXPECT_EQ(UsagePickerFace::fill(c.pressed, c.hovered), c.fill) << c.pressed << c.hovered;
    }
}

} // namespace
} // namespace torvel
