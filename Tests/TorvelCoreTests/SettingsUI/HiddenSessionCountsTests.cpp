/*
 * Counts the sessions hidden by three rules: a folder pattern, a headless run, and a return after
 * a long idle gap. The rules are counted independently, so one session can raise two counts, and a
 * pinned session raises none.
 */
#include "TorvelCore/SettingsUI/HiddenSessionCounts.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint base = timePointFromSecondsSince1970(1'700'000'000);
const TorvelClock fixedClock([] { return base; });

// The idle gap is the distance from the last real interaction to the reappearance, so 72 hours
// puts them 259,200 seconds apart. With zero hours neither time is set here.
SessionSnapshot session(const std::string& cwd, bool headless = false, double idleHours = 0) {
    SessionSnapshot made(base, fixedClock);
    made.cwd = cwd;
    if (headless) made.entrypoint = "sdk-ts";
    if (idleHours > 0) {
        made.lastRealInteractionAt = base;
        made.reappearedAt = timePointFromSecondsSince1970(1'700'000'000 + idleHours * 3600);
    }
    return made;
}

} // namespace

TEST(HiddenSessionCounts, countsEachRuleAloneAndNeverAPinnedSession) {
    const std::map<std::string, SessionSnapshot> sessions{
        {"build", session("/work/build/tmp")},
        {"sdk", session("/work/app", true)},
        // In a hidden folder and headless: each rule counts it.
        {"both", session("/work/build/x", true)},
        {"back", session("/work/app", false, 72)},
        {"pinned", session("/work/build/pinned", true, 72)},
        {"plain", session("/work/app")},
    };
    const std::set<std::string> pinned{"pinned"};
    struct Case {
        std::string patterns;
        bool showHeadless;
        int window;
        HiddenSessionCounts expected;
    };
    // The folder count of 2 comes from "build" and "both", the headless count of 2 from "sdk" and
    // "both". The 72-hour gap of "back" exceeds windows of 24 and 48 but not 168, and a pattern
    // text of separators alone matches no folder.
    const std::vector<Case> cases{
        {"build", false, 24, {.folders = 2, .headless = 2, .returning = 1}},
        // Automated runs shown and no return window: those two rules hide nothing.
        {"build", true, 0, {.folders = 2, .headless = 0, .returning = 0}},
        {"", false, 168, {.folders = 0, .headless = 2, .returning = 0}},
        {" , ", true, 48, {.folders = 0, .headless = 0, .returning = 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HiddenSessionCounts::count(sessions, pinned, c.patterns, c.showHeadless, c.window), c.expected)
            << c.patterns << " " << c.showHeadless << " " << c.window;
    EXPECT_EQ(HiddenSessionCounts::count({}, {}, "build", false, 24), HiddenSessionCounts{});
}
