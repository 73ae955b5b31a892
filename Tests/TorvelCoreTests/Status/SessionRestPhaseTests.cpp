/*
 * Checks that each listed session rest phase survives a trip through its raw text, and that near
 * misses in case, spacing or wording are refused.
 */
#include "TorvelCore/Status/SessionRestPhase.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(SessionRestPhase, readsExactlyItsCaseNames) {
    EXPECT_EQ(rawValue(SessionRestPhase::pending), "pending");
    EXPECT_EQ(rawValue(SessionRestPhase::dormant), "dormant");
    for (SessionRestPhase phase : allSessionRestPhases) EXPECT_EQ(fromRaw<SessionRestPhase>(rawValue(phase)), phase);
    for (const char* text : {"Pending", "dormant ", "", "idle"}) EXPECT_FALSE(fromRaw<SessionRestPhase>(text)) << text;
}
