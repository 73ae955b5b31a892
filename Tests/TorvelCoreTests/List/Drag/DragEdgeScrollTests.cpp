/*
 * Checks how far the list scrolls when a drag nears a viewport edge, using a table of pointer and
 * content positions. A negative step goes up, a positive one goes down, and zero stays put.
 */
#include "TorvelCore/List/Drag/DragEdgeScroll.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(DragEdgeScroll, stepsTowardTheNearEdgeOnlyAsFarAsTheContentGoes) {
    // A 200 pt viewport over 600 pt of content.
    struct Case {
        const char* name;
        double pointerY;
        double contentY;
        double expected;
    };
    // Pointer positions are in content coordinates: 110 at content offset 100 is 10 pt below the
    // viewport's top. The offset ends at 600 - 200 = 400, so from 398 just 2 of the usual 4 pt
    // remain.
    const Case cases[] = {
        {"middle of the viewport", 200, 100, 0},
        {"just outside the top band", 124, 100, 0},
        {"inside the top band", 110, 100, -4},
        {"above the viewport", 80, 100, -4},
        {"top band with 3 pt left", 10, 3, -3},
        {"top band at the top", 5, 0, 0},
        {"just outside the bottom band", 276, 100, 0},
        {"inside the bottom band", 290, 100, 4},
        {"bottom band with 2 pt left", 590, 398, 2},
        {"bottom band at the bottom", 595, 400, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DragEdgeScroll::step(c.pointerY, {c.contentY, 200, 600}), c.expected) << c.name;
    }
}

TEST(DragEdgeScroll, contentShorterThanTheViewportNeverScrolls) {
    // 150 - 200 is negative, so there is nothing to scroll even 5 pt from an edge.
    EXPECT_EQ(DragEdgeScroll::step(5, {0, 200, 150}), 0);
    EXPECT_EQ(DragEdgeScroll::step(195, {0, 200, 150}), 0);
}
