/*
 * Checks the log of hover decisions that HoverGateRecords keeps: each record turns its surface
 * into text, stores the session id and time it was given, and notes the run loop mode. The log is
 * bounded, with the oldest record at the front and the newest at the back.
 */
#include "Torvel/Store/Records/HoverGateRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

const TimePoint at = timePointFromSecondsSince1970(1'738'314'300);

TEST(HoverGateRecords, namesTheSurfaceWithTheCardsSession) {
    struct Case {
        IslandSurface surface;
        std::string described;
    };
    const std::vector<Case> cases{
        {IslandSurface::collapsed(), "collapsed"},
        {IslandSurface::sessionList(), "sessionList"},
        {IslandSurface::approvalCard("s1"), "approvalCard(sessionId: \"s1\")"},
        {IslandSurface::questionCard("s2"), "questionCard(sessionId: \"s2\")"},
        {IslandSurface::completionCard("s3"), "completionCard(sessionId: \"s3\")"},
    };
    for (const Case& each : cases) {
        HoverGateRecords records;
        // The active session is "s9" in each case, unlike the ids on the cards, so a mix-up
        // between the surface's session and the active one would show.
        records.record("opened", true, "detail", each.surface, std::string("s9"), at);
        ASSERT_EQ(records.recent().size(), 1u);
        const HoverGateRecord& record = records.recent().back();
        EXPECT_EQ(record.surface, each.described);
        EXPECT_EQ(record.activeSessionId, "s9");
        EXPECT_EQ(record.runLoopMode, "none") << "no event loop runs in this test";
        EXPECT_EQ(record.timestamp, at);
    }
}

TEST(HoverGateRecords, keepsTheNewestDecisionsOnly) {
    HoverGateRecords records;
    // Two records more than the limit are written, so d0 and d1 fall out and d2 becomes the oldest
    // one kept.
    for (std::size_t index = 0; index < HoverGateRecords::maxRecent + 2; ++index) {
        records.record("d" + std::to_string(index), false, "", IslandSurface::collapsed(), std::nullopt, at);
    }
    ASSERT_EQ(records.recent().size(), HoverGateRecords::maxRecent);
    EXPECT_EQ(records.recent().front().decision, "d2");
}

} // namespace
} // namespace torvel
