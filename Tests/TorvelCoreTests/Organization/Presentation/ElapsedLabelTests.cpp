#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

TEST(ElapsedLabel, labelsTheSpanInMinutesThenHours) {
    const TimePoint now = timePointFromSecondsSince1970(1'700'000'000);
    struct Case {
        double secondsAgo;
        std::string expected;
    };
    const std::vector<Case> cases{
        {-3600, "<1m"},              // a start in the future counts as no time
        {0, "<1m"},
        {29.9, "<1m"},
        {30, "1m"},                  // half a minute rounds away from zero
        {89, "1m"},
        {90, "2m"},
        {12 * 60, "12m"},
        {89 * 60 + 29, "89m"},
        {89 * 60 + 30, "1.5h"},      // 90 minutes once rounded: hours from here
        {2 * 3600, "2h"},            // a trailing ".0" is dropped
        {2.5 * 3600, "2.5h"},
        {9.94 * 3600, "9.9h"},
        {9.96 * 3600, "10h"},        // one decimal rounds up to 10.0
        {10 * 3600, "10h"},
        {10.5 * 3600, "11h"},
        {98.4 * 3600, "98h"},
        {98.6 * 3600, "99h"},
        {99 * 3600, "99h+"},
        {5000.0 * 3600, "99h+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elapsedLabel(addingSeconds(now, -c.secondsAgo), now), c.expected) << c.secondsAgo;
    }
}
