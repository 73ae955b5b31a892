/*
 * Checks the wording that an account's usage meter shows, from single numbers up to the whole
 * tooltip. The first test calls the formatting functions directly; the others build a meter with
 * reading(), change a few fields, pass it through display() and compare the texts that come out.
 * The tooltip is one string with a line per fact, so lines() splits it and the checks go by line
 * position. One fixed now and a UTC context keep the expectations apart from the machine's own
 * clock and zone.
 */
#include "TorvelCore/AccountUsage/Display/AccountMeterDisplay.h"
#include "TorvelCore/AccountUsage/Display/UsageDuration.h"
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeUsageScanner.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// Friday 15 January 2027, 08:00 UTC.
const TimePoint now = TimePoint{} + 1'800'000'000s;
const EnglishPanelStrings strings;

// Only the zone is set here. The tooltip test looks for 09:00, so it leans on the default clock
// style as well.
UsageTimeContext utc() {
    UsageTimeContext context;
    context.timeZone = "UTC";
    return context;
}

// The five-hour window resets at 09:00, an hour after now, and the weekly one 3 days 2 hours after
// now. Both windows are filled, so a test can reach through the optionals before it clears one.
AccountMeter reading(std::int64_t fiveHour, std::int64_t week) {
    AccountMeter meter;
    meter.accountKey = "uuid-ann";
    meter.email = "ann@x.io";
    meter.fetchedAt = now - 60s;
    meter.windows = RateWindows{RateWindow{fiveHour, now + 3600s, 300}, RateWindow{week, now + 3 * 86400s + 7200s, 10080}};
    return meter;
}

AccountMeterDisplay display(const AccountMeter& meter, UsageDisplayValue value = UsageDisplayValue::used,
                            bool awaiting = false) {
    return AccountMeterDisplay::make(meter, now, strings, value, true, awaiting, utc());
}

// getline adds no empty entry for a closing newline, so the size of the result is the number of
// tooltip lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) out.push_back(line);
    return out;
}

TEST(AccountMeterDisplayTexts, shortNumbersOfTokensResetsAgesAndActivity) {
    // The unit is settled after rounding to one decimal: 999'949 stays at 999.9K, while 999'950
    // would round to 1000K and becomes 1M. A decimal of 0 is dropped, as in 2K.
    for (const auto& [count, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "0"}, {999, "999"}, {1000, "1K"}, {1500, "1.5K"}, {2000, "2K"}, {999'949, "999.9K"},
             {999'950, "1M"}, {2'500'000, "2.5M"}, {999'950'000, "1B"}, {12'000'000'000, "12B"}}) {
        EXPECT_EQ(ClaudeUsageScanner::formatTokens(count), text) << count;
    }
    // Hours and days round down, so a second short of a day is 23h. 2000 days stop at 999d, and a
    // past reset reads like one less than an hour away.
    for (const auto& [left, text] : std::vector<std::pair<std::chrono::seconds, std::string>>{
             {3599s, "<1h"}, {3600s, "1h"}, {86399s, "23h"}, {86400s, "1d"}, {2000 * 86400s, "999d"}, {-3600s, "<1h"}}) {
        EXPECT_EQ(AccountUsageParser::resetShorthand(now + left, now), text) << left.count();
    }
    // Ages round down too, but hours run on to 47 and days start at 48 hours (172800s). A reading
    // from the future is 0 m old.
    for (const auto& [age, text] : std::vector<std::pair<std::chrono::seconds, std::string>>{
             {-60s, "0 m"}, {59s, "0 m"}, {3599s, "59 m"}, {3600s, "1 h"}, {172799s, "47 h"}, {172800s, "2 d"}}) {
        EXPECT_EQ(AccountUsageParser::ageString(now - age, now, strings), text) << age.count();
    }
    // Bars scale to the largest value in the list, so a lone 5 and a lone two billion both give a
    // full bar. A negative count is drawn like 0.
    for (const auto& [values, text] : std::vector<std::pair<std::vector<std::int64_t>, std::string>>{
             {{}, ""}, {{0, 0}, "▁▁"}, {{1, 8}, "▂█"}, {{5}, "█"}, {{3, -2}, "█▁"}, {{2'000'000'000}, "█"}}) {
        EXPECT_EQ(AccountMeterDisplay::sparklineText(values), text);
    }
    // Time left rounds up, unlike the shorthand above: 61 seconds make 2 minutes. 999 days are
    // 86'313'600 seconds, and one more second leaves the counted range.
    EXPECT_EQ(UsageDuration::derive(59.9), (UsageDuration{UsageDuration::Kind::lessThanMinute, 0}));
    EXPECT_EQ(UsageDuration::derive(61), (UsageDuration{UsageDuration::Kind::minutes, 2}));
    EXPECT_EQ(UsageDuration::derive(86'313'601), (UsageDuration{UsageDuration::Kind::moreThan999Days, 0}));
    EXPECT_FALSE(UsageDuration::derive(0));
    EXPECT_EQ((UsageDuration{UsageDuration::Kind::minutes, 60}.phrase(strings)), "1 h remaining");
    EXPECT_EQ((UsageDuration{UsageDuration::Kind::minutes, 1445}.phrase(strings)), "1 day 5 min remaining");
}

TEST(AccountMeterDisplayTexts, theRowHintTellsTheTimeToTheWeeklyResetOnly) {
    EXPECT_EQ(display(reading(30, 40)).trailingText, "resets 3d");
    AccountMeter fiveOnly = reading(30, 40);
    fiveOnly.windows->sevenDay.reset();
    EXPECT_EQ(display(fiveOnly).trailingText, "") << "the five-hour window never feeds the hint";
    AccountMeter lapsed = reading(30, 40);
    // A reset exactly at now already counts as past, so the hint disappears instead of reading
    // <1h.
    lapsed.windows->sevenDay->resetsAt = now;
    EXPECT_EQ(display(lapsed).trailingText, "");
    AccountMeter bare = reading(30, 40);
    bare.windows.reset();
    EXPECT_EQ(display(bare).trailingText, "no signal");
    EXPECT_EQ(display(bare).absenceText, strings.meterNoCache());
    bare.isSignedOut = true;
    EXPECT_EQ(display(bare).absenceText, strings.meterSignedOut());
    EXPECT_FALSE(display(reading(30, 40)).absenceText);
}

TEST(AccountMeterDisplayTexts, theTooltipHoldsTheWindowsTheTokenTotalsAndTheAge) {
    AccountMeter meter = reading(30, 95);
    meter.tierLabel = "Max";
    // The first four counts appear in the tooltip in this order: in, out, cache write, cache read.
    meter.fiveHourTokens = {1500, 2'500'000, 0, 999, 12};
    meter.todayTokens = {2000, 40, 1, 2, 30};
    meter.hourlySparkline = {0, 1, 8};
    const std::vector<std::string> tooltip = lines(display(meter).tooltip);
    // Stops the test here on a wrong count, before the indexes below could run past the end.
    ASSERT_EQ(tooltip.size(), 7u) << display(meter).tooltip;
    EXPECT_EQ(tooltip[0], "ann@x.io · Max");
    EXPECT_TRUE(tooltip[1].starts_with("5-hour limit: 30% used. Resets ")) << tooltip[1];
    EXPECT_NE(tooltip[1].find("09:00"), std::string::npos) << tooltip[1];
    EXPECT_TRUE(tooltip[1].ends_with(". 1 h remaining.")) << tooltip[1];
    EXPECT_TRUE(tooltip[2].starts_with("Weekly limit: 95% used")) << tooltip[2];
    // The reset lies in the same year as now, yet the year is written: the tooltip carries the
    // full date.
    EXPECT_NE(tooltip[2].find("2027"), std::string::npos) << tooltip[2];
    EXPECT_EQ(tooltip[3], "5h: in 1.5K · out 2.5M · cache write 0 · cache read 999");
    EXPECT_EQ(tooltip[4], "Today: in 2K · out 40 · cache write 1 · cache read 2");
    EXPECT_EQ(tooltip[5], "Activity: ▁▂█");
    EXPECT_EQ(tooltip[6], "Read 1 m ago — refreshes while a session for this account is active.");

    const std::vector<std::string> left = lines(display(meter, UsageDisplayValue::remaining).tooltip);
    EXPECT_TRUE(left[1].starts_with("5-hour limit: 70% left (30% used). Resets ")) << left[1];

    // No messages counted: no token lines, whatever the counts say.
    meter.fiveHourTokens.messageCount = meter.todayTokens.messageCount = 0;
    // Seven lines become four, so the activity line goes together with the two token lines.
    EXPECT_EQ(lines(display(meter).tooltip).size(), 4u);
}

TEST(AccountMeterDisplayTexts, theTooltipOfIdleMissingAndWithheldWindows) {
    AccountMeter meter = reading(30, 40);
    // Reset at now makes the window idle: the stored 30% is replaced by 0.
    meter.windows->fiveHour->resetsAt = now;
    std::vector<std::string> tooltip = lines(display(meter).tooltip);
    EXPECT_EQ(tooltip[1], "5-hour limit: 0 percent used; not used since it reset.");

    AccountMeter codex = reading(30, 40);
    // The provider decides how a missing five-hour window reads: none on this plan here, no valid
    // reading for the default provider below. Its name also heads the tooltip once the email is
    // gone.
    codex.provider = MeterProvider::codex;
    codex.email.reset();
    codex.windows->fiveHour.reset();
    tooltip = lines(display(codex).tooltip);
    EXPECT_EQ(tooltip[0], "Codex");
    EXPECT_EQ(tooltip[1], "5-hour limit: none on this plan.");

    AccountMeter gone = reading(30, 40);
    gone.windows->sevenDay->resetsAt = now - 1s;
    gone.windows->fiveHour.reset();
    tooltip = lines(display(gone).tooltip);
    EXPECT_EQ(tooltip[1], "5-hour limit: no valid reading.") << "without a five-hour window the meter's own flag decides";
    EXPECT_EQ(tooltip[2], "Weekly limit: 0 percent used; not used since it reset.") << "a lapsed week is idle";
    gone.fiveHourIdle = true;
    EXPECT_EQ(lines(display(gone).tooltip)[1], "5-hour limit: 0 percent used; not used since it reset.");

    // Withheld figures still have the reading's sentences in the tooltip; an unread account has
    // no age line and speaks its sign-in note.
    AccountMeter unread = reading(30, 40);
    unread.fetchedAt.reset();
    unread.signedInNowhere = true;
    unread.usageChecksOff = true;
    const AccountMeterDisplay withheld = display(unread, UsageDisplayValue::used, true);
    EXPECT_TRUE(withheld.isWithheld);
    tooltip = lines(withheld.tooltip);
    ASSERT_EQ(tooltip.size(), 4u) << withheld.tooltip;
    EXPECT_TRUE(tooltip[1].starts_with("5-hour limit: 30% used.")) << tooltip[1];
    EXPECT_EQ(tooltip[3], "Not signed in on this computer") << "the sign-in note wins over the checks-off note";
}

TEST(AccountMeterDisplayTexts, agesAndActivityOfTheReading) {
    AccountMeter meter = reading(30, 40);
    meter.fetchedAt = now - 600s;
    EXPECT_FALSE(display(meter).visibleAgeText);
    EXPECT_FALSE(display(meter).staleAgeText);
    // The limit is strict: 600 seconds show no age, 601 do, and they round down to 10 m.
    meter.fetchedAt = now - 601s;
    EXPECT_EQ(display(meter).visibleAgeText, "Reading: 10 m ago");
    EXPECT_EQ(display(meter).staleAgeText, "Read 10 m ago — refreshes while a session for this account is active.");

    meter.hourlySparkline.assign(30, 0);
    EXPECT_EQ(display(meter).activityText, "") << "no hour above 0: no bars";
    EXPECT_FALSE(display(meter).showsActivity);
    // Hours 0 to 29 hold hour * 100. The buckets keep only the last 12, so the first one is hour
    // 18 with 1800, while the text still draws 30 bars.
    for (std::size_t hour = 0; hour < 30; ++hour) meter.hourlySparkline[hour] = static_cast<std::int64_t>(hour) * 100;
    // Above the cap of one billion per bucket, which the spoken text then gives as 1B.
    meter.hourlySparkline.back() = 3'000'000'000;
    const AccountMeterDisplay busy = display(meter);
    ASSERT_EQ(busy.activityBuckets.size(), 12u);
    EXPECT_EQ(busy.activityBuckets.front(), 1800);
    EXPECT_EQ(busy.activityBuckets.back(), 1'000'000'000);
    EXPECT_EQ(busy.activityText.size(), 30u * std::string("█").size());
    EXPECT_EQ(busy.activitySpoken, "Output tokens in the last 12 hours: busiest hour 1B.");
    EXPECT_TRUE(busy.showsActivity);

    meter.provider = MeterProvider::codex;
    EXPECT_FALSE(display(meter).activitySpoken) << "Codex meters have no activity line";
    // A short history is not padded to 12 buckets, and a negative hour becomes 0.
    meter.hourlySparkline = {-4, 5};
    meter.provider = MeterProvider::claude;
    EXPECT_EQ(display(meter).activityBuckets, (std::vector<std::int64_t>{0, 5}));
}

} // namespace
} // namespace torvel
