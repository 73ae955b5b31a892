/*
 * Checks two decisions about refreshing usage: whether an event's path belongs to a usage cache,
 * and whether the limits are due to be read again. The current time is passed in, so no clock is
 * involved.
 */
#include "TorvelCore/AccountUsage/Model/UsageRefreshPolicy.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(UsageRefreshPolicy, usageEventPathsAreTheTwoCaches) {
    // The folder names match deep inside a path, but need a slash before them and exact case.
    // Hence both relative paths fail, though they hold the same names.
    const std::pair<std::string_view, bool> cases[] = {
        {"/home/u/.torvel/usage/0123456789abcdef.json", true},
        {"/home/u/.claude-work/herdr-usagebar/claude-limits-latest.json", true},
        {"/srv/any/herdr-usagebar", true},
        // The ask folder's name begins like the cache's.
        {"/home/u/.torvel/usage-ask/claude.log", true},
        {".torvel/usage/x.json", false},
        {"herdr-usagebar/claude-limits-latest.json", false},
        {"/home/u/.torvel/sessions.json", false},
        {"/home/u/.claude/projects/p/s.jsonl", false},
        {"/home/u/.Torvel/usage/x.json", false},
        {"", false},
    };
    for (const auto& [path, usage] : cases) {
        EXPECT_EQ(UsageRefreshPolicy::isUsageEventPath(path), usage) << path;
    }
}

TEST(UsageRefreshPolicy, limitsRefreshDueOnlyWhileExpanded) {
    const TimePoint now = timePointFromSecondsSince1970(1'800'000'000);
    const auto ago = [&](double seconds) { return std::optional<TimePoint>(addingSeconds(now, -seconds)); };
    struct Case {
        bool expanded;
        std::optional<TimePoint> last;
        bool due;
    };
    // Not being expanded outweighs an hour's age and the lack of an earlier refresh. Otherwise the
    // interval is inclusive: 30 s is due and 29 s is not.
    const Case cases[] = {
        {false, std::nullopt, false},
        {false, ago(3600), false},
        {true, std::nullopt, true},
        {true, ago(30), true},
        {true, ago(29), false},
        {true, ago(0), false},
        // The clock went back.
        {true, ago(-1), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsageRefreshPolicy::limitsRefreshDue(c.expanded, c.last, now, UsageRefreshPolicy::limitsInterval), c.due)
            << c.expanded << " " << (c.last ? secondsBetween(*c.last, now) : -1);
    }
}
