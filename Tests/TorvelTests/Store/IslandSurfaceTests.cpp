/*
 * Pins the value semantics of IslandSurface: equality takes in both the kind of surface and the
 * exact session id, and only card surfaces give an id back. The surfaces come from static
 * factories and are compared directly, so these tests need no store and no event loop.
 */
#include "Torvel/Store/IslandSurface.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(IslandSurface, equalOnlyForTheSameCaseAndTheExactSessionId) {
    EXPECT_EQ(IslandSurface::approvalCard("a"), IslandSurface::approvalCard("a"));
    EXPECT_NE(IslandSurface::approvalCard("a"), IslandSurface::questionCard("a"));
    EXPECT_NE(IslandSurface::approvalCard("a"), IslandSurface::approvalCard("A"));
    EXPECT_NE(IslandSurface::completionCard("a"), IslandSurface::questionCard("a"));
    EXPECT_NE(IslandSurface::collapsed(), IslandSurface::sessionList());
    // An empty id still makes a card: it must not compare equal to a surface that carries no
    // session at all.
    for (const auto& card : {IslandSurface::approvalCard(""), IslandSurface::questionCard(""),
                             IslandSurface::completionCard("")}) {
        EXPECT_NE(card, IslandSurface::collapsed());
        EXPECT_NE(card, IslandSurface::sessionList());
    }
}

TEST(IslandSurface, onlyCardSurfacesCarryASessionAndOnlyTheClosedIslandIsShut) {
    EXPECT_EQ(IslandSurface::questionCard("s1").sessionId(), "s1");
    EXPECT_EQ(IslandSurface::sessionList().sessionId(), std::nullopt);
    EXPECT_EQ(IslandSurface::collapsed().sessionId(), std::nullopt);
    EXPECT_FALSE(IslandSurface::collapsed().isOpen());
    EXPECT_TRUE(IslandSurface::sessionList().isOpen());
    EXPECT_TRUE(IslandSurface::completionCard("s1").isOpen());
    EXPECT_FALSE(IslandSurface::sessionList().isCard());
}

} // namespace
} // namespace torvel
