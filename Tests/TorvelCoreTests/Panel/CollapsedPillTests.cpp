/*
 * Checks what the collapsed pill says and in which tone, given the active sessions, the count of
 * cards needing the user and the oldest wait. Cards that need the user win over working ones, and
 * with neither there is no text at all.
 */
#include "TorvelCore/Panel/CollapsedPill.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

TEST(CollapsedPill, showsNeedsYouCountAndWaitOrElseWorkingSessions) {
    const TimePoint now = timePointFromSecondsSince1970(1'700'000'000);
    const EnglishPanelStrings english;
    struct Case {
        std::int64_t active;
        std::int64_t pinned;
        std::optional<double> oldestSecondsAgo;
        std::optional<std::string> text;
        PillTone tone;
    };
    // Counts up to 9 are shown as they are, and 10 or more as 9+. The wait is added only when a
    // start time is known: 720 seconds gives 12m, 9000 gives 2.5h, and 500 hours is capped at
    // 99h+.
    const std::vector<Case> cases{
        {0, 0, std::nullopt, std::nullopt, PillTone::quiet},
        {3, 0, std::nullopt, "3 working", PillTone::quiet},
        {3, -2, 600, "3 working", PillTone::quiet},  // a negative count is no count
        {0, -1, std::nullopt, std::nullopt, PillTone::quiet},
        {0, 1, std::nullopt, "1 NEEDS YOU", PillTone::needsYou},
        {5, 1, std::nullopt, "1 NEEDS YOU", PillTone::needsYou},  // needing the user beats working
        {0, 4, 12 * 60, "4 NEED YOU \u00B7 12m", PillTone::needsYou},
        {0, 9, std::nullopt, "9 NEED YOU", PillTone::needsYou},
        {0, 10, 2.5 * 3600, "9+ NEED YOU \u00B7 2.5h", PillTone::needsYou},
        {2, 250, 500 * 3600, "9+ NEED YOU \u00B7 99h+", PillTone::needsYou},
        {0, 1, 20, "1 NEEDS YOU \u00B7 <1m", PillTone::needsYou},
        {0, 2, -600, "2 NEED YOU \u00B7 <1m", PillTone::needsYou},  // arrived "in the future"
    };
    for (const Case& c : cases) {
        SessionSummary summary;
        summary.activeSessionCount = c.active;
        // Kept one above the active count, so a pill that worded the total by mistake would say 4
        // working instead of 3.
        summary.totalSessionCount = c.active + 1;
        std::optional<TimePoint> oldest;
        // The negation turns an age into a moment before now; -600 therefore lands ten minutes in
        // the future, and the pill shows it as under a minute.
        if (c.oldestSecondsAgo) oldest = addingSeconds(now, -*c.oldestSecondsAgo);
        const PillDisplay display = collapsedPillDisplay(summary, c.pinned, oldest, now, english);
        EXPECT_EQ(display, (PillDisplay{c.text, c.tone})) << c.active << " active, " << c.pinned << " pinned";
    }
}

// An empty string is still a text, so equality must tell it from no text; the tone counts as well.
TEST(CollapsedPill, noTextAndEmptyTextAreDifferentDisplays) {
    EXPECT_EQ((PillDisplay{std::nullopt, PillTone::quiet}), (PillDisplay{std::nullopt, PillTone::quiet}));
    EXPECT_NE((PillDisplay{std::string(), PillTone::quiet}), (PillDisplay{std::nullopt, PillTone::quiet}));
    EXPECT_NE((PillDisplay{"3 working", PillTone::quiet}), (PillDisplay{"3 working", PillTone::needsYou}));
}
