/*
 * Checks that a restored desktop card gets a grace window counted from the time it was noted, and
 * that the other cards tried get none.
 */
#include "TorvelCore/Liveness/AppCardRestoreGrace.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

TimePoint at(int seconds) { return TimePoint(std::chrono::seconds(1'738'000'000 + seconds)); }

TEST(AppCardRestoreGrace, onlyDesktopChatAndCoworkCardsGetAStrictWindow) {
    const TorvelClock clock{[] { return at(0); }};
    struct Case {
        const char* id;
        const char* source;
        bool recorded;
    };
    // Two rows share the source cowork and differ in outcome, so the id counts as well as the
    // source.
    for (const Case& test : {Case{"chat", "claudechat", true}, Case{"task", "cowork", true},
                             Case{"cowork:vm", "cowork", false}, Case{"cli", "claude", false}}) {
        SessionSnapshot card(at(0), clock);
        card.source = test.source;
        AppCardRestoreGrace grace;
        grace.noteAppCardRestored(test.id, card, at(100));
        // Noted at 100 with a window of 1800, the grace holds at 1899 and has ended at exactly
        // 1900.
        EXPECT_EQ(grace.appCardRestoreGraceHolds(test.id, at(1899), 1800), test.recorded) << test.id;
        EXPECT_FALSE(grace.appCardRestoreGraceHolds(test.id, at(1900), 1800)) << test.id;
    }
}

} // namespace
