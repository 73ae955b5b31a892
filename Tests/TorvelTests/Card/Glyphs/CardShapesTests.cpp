/*
 * Checks the geometry of the card's drawn shapes by flattening painter paths into plain element
 * lists and comparing points, and by comparing bounding boxes where exact points don't matter. The
 * logo is followed from path text, through its fitted outline, to the rasterised chip, whose ink
 * is measured against that same outline. The panel, check mark and folder are tested with frames
 * small enough to work out by hand.
 */
#include "Torvel/Card/Glyphs/ClaudeLogoShape.h"
#include "Torvel/Card/Glyphs/ClaudeSunburstGlyph.h"
#include "Torvel/Card/Glyphs/NotchPanelShape.h"
#include "Torvel/Card/Glyphs/DoneCheckGlyph.h"
#include "Torvel/Card/Glyphs/FolderGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace torvel;

// A plain copy of a path element, so that expected outlines can be written as brace lists.
struct Element {
    QPainterPath::ElementType type;
    double x;
    double y;
};

std::vector<Element> elements(const QPainterPath& path) {
    std::vector<Element> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        out.push_back({e.type, e.x, e.y});
    }
    return out;
}

// Compares the position only. The element type has to be checked separately where it matters.
void expectPoint(const Element& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-6);
    EXPECT_NEAR(actual.y, y, 1e-6);
}

TEST(ClaudeLogoShape, readsPathDataCommandsAndRunTogetherNumbers) {
    using T = QPainterPath::ElementType;
    // Extra numbers repeat the command: "m1 2 3 4" draws a relative line to (1+3, 2+4) = (4, 6),
    // and "h-.5.5" is two moves, to -0.5 and back to 0. A second decimal point or a minus sign
    // starts a new number. After "z" the current point is the subpath's start, so "m1 1" from (1,
    // 1) lands on (2, 2).
    const struct {
        std::string data;
        std::vector<Element> expected;
    } cases[] = {
        {"M1 2 L3 4 Z", {{T::MoveToElement, 1, 2}, {T::LineToElement, 3, 4}, {T::LineToElement, 1, 2}}},
        {"m1 2 3 4", {{T::MoveToElement, 1, 2}, {T::LineToElement, 4, 6}}},
        {"M0 0 h-.5.5", {{T::MoveToElement, 0, 0}, {T::LineToElement, -0.5, 0}, {T::LineToElement, 0, 0}}},
        {"M10 10 c1 1 2 2 3 3", {{T::MoveToElement, 10, 10}, {T::CurveToElement, 11, 11}, {T::CurveToDataElement, 12, 12},
                                 {T::CurveToDataElement, 13, 13}}},
        {"M1 1 l5 0 0 5 z m1 1 l1 0", {{T::MoveToElement, 1, 1}, {T::LineToElement, 6, 1}, {T::LineToElement, 6, 6},
                                        {T::LineToElement, 1, 1}, {T::MoveToElement, 2, 2}, {T::LineToElement, 3, 2}}},
        {"M.079-.2307 L1.5179.1032", {{T::MoveToElement, 0.079, -0.2307}, {T::LineToElement, 1.5179, 0.1032}}},
        {"M1 1 L\t4\n5", {{T::MoveToElement, 1, 1}, {T::LineToElement, 4, 5}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const auto actual = elements(ClaudeLogoShape::parseSVGPath(c.data));
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(actual.size(), c.expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].type, c.expected[i].type) << i;
            expectPoint(actual[i], c.expected[i].x, c.expected[i].y);
        }
    }
}

TEST(ClaudeLogoShape, readsTheWholePathSyntax) {
    // The arc flags may not be read as coordinates. The chord from (1, 1) to (5, 5) is about 5.66
    // long, more than the diameter of 4, so the radius has to grow to about 2.83 for the arc to
    // reach its end point.
    const QPainterPath arc = ClaudeLogoShape::parseSVGPath("M1 1 a2 2 0 0 1 4 4");
    EXPECT_NEAR(arc.currentPosition().x(), 5, 1e-6);
    EXPECT_NEAR(arc.currentPosition().y(), 5, 1e-6);
    EXPECT_GT(arc.boundingRect().right(), 5 - 1e-6);
}

TEST(ClaudeLogoShape, isOneClosedOutlineInsideItsBox) {
    const QPainterPath& mark = ClaudeLogoShape::basePath();
    ASSERT_GT(mark.elementCount(), 3);
    int moves = 0;
    // One move means one subpath. A second one would add a separate outline or a hole.
    for (int i = 0; i < mark.elementCount(); ++i) moves += mark.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(mark.elementAt(0).x, mark.elementAt(mark.elementCount() - 1).x);
    EXPECT_TRUE(QRectF(0, 0, 24, 24).contains(mark.boundingRect()));
    // In a wide frame the mark takes the shorter side, 9.5, and stays at the left. Centring it
    // would put its square between 4.75 and 14.25 and break this bound.
    const QRectF wide = ClaudeLogoShape::fitted(QRectF(0, 0, 19, 9.5)).boundingRect();
    EXPECT_LE(wide.right(), 9.5 + 1e-9);
}

TEST(ClaudeSunburstGlyph, isTheMarkAsCoverageFillingItsSquareDrawnOnce) {
    const QImage& chip = ClaudeSunburstGlyph::chipImage();
    // Comparing addresses shows that both calls return the same stored image, not two equal ones.
    EXPECT_EQ(&chip, &ClaudeSunburstGlyph::chipImage()) << "kept for the process";
    ASSERT_EQ(chip.size(), QSize(38, 38));
    // Coverage only: every pixel the mark touches is black, its opacity the coverage.
    int covered = 0;
    QRect inked;
    for (int y = 0; y < chip.height(); ++y) {
        for (int x = 0; x < chip.width(); ++x) {
            const QColor pixel = chip.pixelColor(x, y);
            if (pixel.alpha() == 0) continue;
            ++covered;
            // The rectangle starts null, and uniting a null rectangle with a pixel gives just that
            // pixel, so the origin is not drawn in by mistake.
            inked |= QRect(x, y, 1, 1);
            EXPECT_EQ(pixel.red() + pixel.green() + pixel.blue(), 0) << x << "," << y;
        }
    }
    // More than 288 of the 1444 pixels must carry ink and at least one must stay clear, so neither
    // an empty nor a solid image passes.
    EXPECT_GT(covered, 38 * 38 / 5);
    EXPECT_LT(covered, 38 * 38);
    // The mark's box is the image: its ink reaches close to every edge.
    const QRectF mark = ClaudeLogoShape::fitted(QRectF(0, 0, 38, 38)).boundingRect();
    EXPECT_NEAR(inked.left(), mark.left(), 1.0);
    // QRect::right() is the last column inside the rectangle, one less than the edge that QRectF
    // reports, hence the added 1. The same goes for bottom() below.
    EXPECT_NEAR(inked.right() + 1, mark.right(), 1.0);
    EXPECT_NEAR(inked.top(), mark.top(), 1.0);
    EXPECT_NEAR(inked.bottom() + 1, mark.bottom(), 1.0);
}

// The shape's three values are the flare, the bottom radius and a least height. With a flare of 8
// the top edge runs from -8 to 308 on a 300 wide frame, and the side ends at 100 - 24 = 76.
TEST(NotchPanelShape, flaresAtTheTopAndRoundsTheBottom) {
    const auto outline = elements(NotchPanelShape{8, 24, 0}.path(QRectF(0, 0, 300, 100)));
    expectPoint(outline[0], -8, 0);
    expectPoint(outline[1], 308, 0);
    // A curve fills three elements, so 2 and 3 are its control points and 4 is where it ends.
    expectPoint(outline[4], 300, 8);    // the right flare's end
    expectPoint(outline[5], 300, 76);   // r = 24
    // A 30 high frame is stretched to the least height of 60. A radius of 100 is cut to 50, half
    // of the 100 high frame. Without a flare the other measures stay the same.
    const struct {
        NotchPanelShape shape;
        QRectF frame;
        double bottom;
        double radius;
    } cases[] = {
        {{8, 24, 60}, QRectF(0, 0, 300, 30), 60, 24},
        {{8, 100, 0}, QRectF(0, 0, 300, 100), 100, 50},
        {{0, 24, 0}, QRectF(0, 0, 300, 100), 100, 24},
    };
    for (const auto& c : cases) {
        const QPainterPath path = c.shape.path(c.frame);
        EXPECT_NEAR(path.boundingRect().bottom(), c.bottom, 1e-6);
        // A flare of no extension degenerates to nothing, so the side's start is searched for.
        bool sideEndsAtTheCorner = false;
        for (const Element& point : elements(path)) {
            // Looks for a line that ends on the right side exactly where the bottom corner begins,
            // for example at (300, 60 - 24) = (300, 36) in the first case.
            sideEndsAtTheCorner |= point.type == QPainterPath::LineToElement &&
                                   std::abs(point.x - c.frame.right()) < 1e-6 && std::abs(point.y - (c.bottom - c.radius)) < 1e-6;
        }
        EXPECT_TRUE(sideEndsAtTheCorner);
    }
    const auto divider = elements(Line::path(QRectF(0, 0, 40, 2)));
    expectPoint(divider[0], 0, 1);
    expectPoint(divider[1], 40, 1);
}

TEST(RailGlyphs, checkAndFolderKeepTheirGridCentred) {
    const auto check = elements(DoneCheckGlyph::path(QRectF(0, 0, 13.5, 13.5)));
    ASSERT_EQ(check.size(), 3u);
    expectPoint(check[0], 3.65625, 6.975);
    expectPoint(check[1], 5.7375, 9.0);
    expectPoint(check[2], 9.84375, 4.6125);
    const auto shifted = elements(DoneCheckGlyph::path(QRectF(0, 0, 30, 13.5)));
    // The drawing keeps its size and is centred in the wider frame: (30 - 13.5) / 2 = 8.25 is
    // added to x, and y is unchanged.
    expectPoint(shifted[0], 3.65625 + 8.25, 6.975);

    const QRectF folder = FolderGeometry::outline(QRectF(0, 0, 48, 24)).boundingRect();
    // A 24 square centred in the 48 wide frame starts at 12, and the outline sits 3 further in on
    // both sides.
    EXPECT_NEAR(folder.left(), 12 + 3, 1e-6);
    EXPECT_NEAR(folder.right(), 48 - 12 - 3, 1e-6);

    // Two thirteenths of the height 10.1 would be about 1.55, below the 1.75 expected here. The
    // taller folder gives about 1.85 and does follow that share.
    EXPECT_NEAR(FolderGeometry::shoulderY(QRectF(0, 0, 12.65, 10.1), 0.95), 1.75, 1e-9);
    EXPECT_NEAR(FolderGeometry::shoulderY(QRectF(0, 0, 15.05, 12.05), 0.95), 12.05 * 2 / 13, 1e-9);
    const QRectF back = FolderGeometry::line(QRectF(0, 0, 12.65, 10.1), 0.95).boundingRect();
    // The box is widened by a millionth so that rounding in the path does not fail the check.
    EXPECT_TRUE(QRectF(0, 0, 12.65, 10.1).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(back));
}

} // namespace
