/*
 * Checks how a reset moment and the time left until it are put into words. UsageResetFormatter
 * turns a moment, a now and a context into a short visible label and a full one, and takes its
 * costly formatters from a cache shared by the whole process. The tests cover the choice of label,
 * the range of years, other locales, how the cache fills and empties, and use from several
 * threads. The last test covers UsageDuration, which rounds the seconds left and words them. The
 * cache counters outlive a single test, so they are compared with values read beforehand.
 */
#include "TorvelCore/AccountUsage/Display/UsageDuration.h"
#include "TorvelCore/AccountUsage/Display/UsageResetFormatter.h"
#include "TorvelCore/AccountUsage/Display/UsageWindowDisplay.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace torvel {
namespace {

using namespace std::chrono_literals;

// 2026-07-02 12:00 UTC: 14:00 in Berlin, in summer time.
const TimePoint reset = TimePoint{} + 1'782'993'600s;
const EnglishPanelStrings strings;
// The last field selects the 24-hour clock.
const UsageTimeContext berlin{"en_US_POSIX", "Europe/Berlin", true};

// Builds a new formatter per call, so whatever is reused between calls comes from the shared
// cache. The result is empty for a moment that cannot be written.
std::optional<UsageResetFormatter::Labels> labels(const UsageTimeContext& context, TimePoint at, TimePoint now) {
    UsageResetFormatter formatter(context);
    return formatter.labels(at, now, strings);
}

// The visible label has three forms: today with the time, the date without a year, and the date
// with its year. Day and year of both moments are compared in the context's zone, and the full
// label is the same whatever now is.
TEST(UsageResetFormatter, writesTheResetByHowFarAwayItIsInTheContextsZone) {
    const struct {
        const char* name;
        TimePoint now;
        const char* visible;
    } cases[] = {
        {"that morning", reset - 4h, "today, 14:00"},
        // 23:30 UTC the day before is already 2 July in Berlin.
        {"just after midnight in Berlin", reset - 12h - 30min, "today, 14:00"},
        {"the evening before in Berlin", reset - 14h - 30min, "Thu, Jul 2, 14:00"},
        {"earlier that year", reset - 120 * 24h, "Thu, Jul 2, 14:00"},
        {"the year before", reset - 200 * 24h, "Thu, Jul 2, 2026, 14:00"},
        {"a reset already past, from the next year", reset + 200 * 24h, "Thu, Jul 2, 2026, 14:00"},
        {"now beyond year 9999", TimePoint{} + 253'402'300'800s + 10s, "Thu, Jul 2, 2026, 14:00"},
    };
    // 14h 30min before the reset it is 23:30 on 1 July in Berlin, so the date is written even
    // though less than a day is left. 200 days before falls in December 2025 and 200 days after in
    // January 2027, and both bring in the year.
    for (const auto& c : cases) {
        const std::optional<UsageResetFormatter::Labels> written = labels(berlin, reset, c.now);
        ASSERT_TRUE(written) << c.name;
        EXPECT_EQ(written->visible, c.visible) << c.name;
        EXPECT_EQ(written->full, "Thursday, July 2, 2026 at 14:00 Central European Summer Time") << c.name;
    }
    const UsageTimeContext twelveHour{"en_US_POSIX", "Europe/Berlin", false};
    // U+202F is the narrow no-break space that stands between time and PM here; an ordinary space
    // would not match.
    EXPECT_EQ(labels(twelveHour, reset, reset - 1h)->visible, "today, 2:00\u202FPM");
    EXPECT_EQ(labels(twelveHour, reset, reset - 1h)->full,
              "Thursday, July 2, 2026 at 2:00\u202FPM Central European Summer Time");
    const UsageTimeContext utc{"en_US_POSIX", "UTC", true};
    EXPECT_EQ(labels(utc, reset, reset - 1h)->visible, "today, 12:00");

    // 2026-12-31 23:30 UTC is already New Year's Day in Berlin: the year is the zone's too.
    const TimePoint newYear = TimePoint{} + 1'798'759'800s;
    // Berlin is at UTC+1 in winter, so the reset is at 00:30 on 1 January 2027. 20 minutes earlier
    // it is 00:10 on the same day; 40 minutes earlier it is 23:50 on 31 December 2026, another day
    // and another year.
    EXPECT_EQ(labels(berlin, newYear, newYear - 20min)->visible, "today, 00:30");
    EXPECT_EQ(labels(berlin, newYear, newYear - 40min)->visible, "Fri, Jan 1, 2027, 00:30");
    EXPECT_EQ(labels(utc, newYear, newYear - 24h)->visible, "Thu, Dec 31, 23:30");
}

TEST(UsageResetFormatter, momentsOutsideTheYearsOneTo9999HaveNoLabels) {
    // A 64-bit count of nanoseconds reaches only about 292 years either side of 1970, so these
    // bounds need a TimePoint with a coarser unit.
    const TimePoint yearOne = TimePoint{} - 62'135'596'800s;
    const TimePoint year10000 = TimePoint{} + 253'402'300'800s;
    const UsageTimeContext utc{"en_US_POSIX", "UTC", true};
    EXPECT_TRUE(labels(utc, yearOne, reset));
    EXPECT_EQ(labels(utc, yearOne, reset)->visible, "Mon, Jan 1, 1, 00:00") << "Gregorian back to year 1";
    // Year 1 is included from its first second, and the year 10000 is shut out from its first.
    EXPECT_FALSE(labels(utc, yearOne - 1s, reset));
    EXPECT_FALSE(labels(utc, year10000, reset));
    EXPECT_TRUE(labels(utc, year10000 - 1s, reset));
    // The bounds hold after the zone's offset too: year 1 at midnight UTC is still year 0 in New York.
    EXPECT_FALSE(labels(UsageTimeContext{"en_US_POSIX", "America/New_York", true}, yearOne, reset));
    // Tokyo is nine hours ahead, so the last second of 9999 in UTC is already in the year 10000
    // there.
    EXPECT_FALSE(labels(UsageTimeContext{"en_US_POSIX", "Asia/Tokyo", true}, year10000 - 1s, reset));
}

TEST(UsageResetFormatter, otherLocalesWriteTheSameMomentInTheirOwnPatterns) {
    for (const char* locale : {"de_DE", "fr_FR.UTF-8", "ja_JP", "pt_BR"}) {
        const UsageTimeContext context{locale, "Europe/Berlin", true};
        const std::optional<UsageResetFormatter::Labels> today = labels(context, reset, reset - 1h);
        const std::optional<UsageResetFormatter::Labels> later = labels(context, reset, reset - 200 * 24h);
        ASSERT_TRUE(today && later) << locale;
        // The word today comes from the panel's strings, which are English here, so it stays the
        // same while the locale shapes only the date and time.
        EXPECT_EQ(today->visible, "today, 14:00") << locale;
        EXPECT_NE(later->visible.find("2026"), std::string::npos) << locale;
        EXPECT_NE(later->visible.find("14:00"), std::string::npos) << locale;
        EXPECT_NE(later->full.find("2026"), std::string::npos) << locale;
        EXPECT_NE(later->full, labels(berlin, reset, reset - 200 * 24h)->full) << locale;
    }
}

TEST(UsageResetFormatter, theSharedCacheMakesEachFormatterOnceAndEmptiesItselfWhenFull) {
    // A locale no other test writes in, so every key below is new to the cache.
    std::vector<UsageTimeContext> contexts;
    // Etc/GMT+1 to +12 and Etc/GMT-1 to -14 are 26 zones with fixed offsets. With three formatters
    // each they ask for 78 entries.
    for (int hours = 1; hours <= 12; ++hours) contexts.push_back({"fr_CA", "Etc/GMT+" + std::to_string(hours), true});
    for (int hours = 1; hours <= 14; ++hours) contexts.push_back({"fr_CA", "Etc/GMT-" + std::to_string(hours), true});

    // Earlier tests in the same process may have left entries, so counting starts from the real
    // size and not from 0.
    std::size_t expected = UsageResetFormatter::cacheStatistics().entries;
    bool emptied = false;
    for (const UsageTimeContext& context : contexts) {
        const std::uint64_t madeBefore = UsageResetFormatter::cacheStatistics().made;
        UsageResetFormatter formatter(context);
        // A reset in another year: the dated, the full and the zone formatter.
        ASSERT_TRUE(formatter.labels(reset, reset + 400 * 24h, strings));
        bool emptiedNow = false;
        for (int key = 0; key < 3; ++key) {
            // Follows the cache's own rule: a full cache of 64 is emptied just before the next
            // entry goes in. With 63 entries, the first key makes 64, the second empties the cache
            // and becomes entry 1, and the third makes 2.
            if (expected >= 64) {
                expected = 0;
                emptiedNow = emptied = true;
            }
            ++expected;
        }
        const UsageResetFormatter::CacheStatistics after = UsageResetFormatter::cacheStatistics();
        EXPECT_EQ(after.made, madeBefore + 3) << context.timeZone;
        EXPECT_EQ(after.entries, expected) << context.timeZone;
        EXPECT_LE(after.entries, 64u);
        // The instance keeps what it made, and a new one in the same context finds it cached
        // (unless the cache was emptied between its three).
        ASSERT_TRUE(formatter.labels(reset - 1h, reset + 400 * 24h, strings));
        // Another moment, but the same three kinds of text, so the count of formatters made must
        // stand still.
        EXPECT_EQ(UsageResetFormatter::cacheStatistics().made, madeBefore + 3) << context.timeZone;
        // If the cache was emptied between the three, some of them are gone, and a new instance
        // would have to make those again.
        if (!emptiedNow) {
            UsageResetFormatter again(context);
            ASSERT_TRUE(again.labels(reset, reset + 400 * 24h, strings));
            EXPECT_EQ(UsageResetFormatter::cacheStatistics().made, madeBefore + 3) << context.timeZone;
        }
        expected = UsageResetFormatter::cacheStatistics().entries;
    }
    EXPECT_TRUE(emptied) << "26 contexts of three formatters each pass 64 entries";
}

TEST(UsageResetFormatter, manyWindowsInOneContextMakeNoFormatterAfterTheFirst) {
    // No other test here uses this zone, so the first window has to make its own formatters.
    const UsageTimeContext context{"en_US_POSIX", "Pacific/Chatham", true};
    UsageResetFormatter formatter(context);
    const std::uint64_t before = UsageResetFormatter::cacheStatistics().made;
    const TimePoint now = reset - 3h;
    // Chatham is 12:45 ahead of UTC in July. Now is 21:45 on 2 July there, and the resets run from
    // 00:45 to 19:45 on 3 July, so one set of formatters serves all twenty.
    for (int index = 0; index < 20; ++index) {
        const RateWindow window{index, reset + std::chrono::hours(index), 300};
        UsageWindowDisplay::derive(window, UsageWindowKind::fiveHour, now, formatter, strings, UsageDisplayValue::used);
        if (index == 0) {
            // At most three, not exactly three: if the tests are repeated in one process, the
            // cache may already hold them.
            EXPECT_LE(UsageResetFormatter::cacheStatistics().made, before + 3);
        }
    }
    // Today's time, the full date and the zone: three at most, however many windows follow.
    EXPECT_LE(UsageResetFormatter::cacheStatistics().made, before + 3);
}

TEST(UsageResetFormatter, formattersSharedAcrossThreadsWriteTheSameTexts) {
    const UsageTimeContext context{"en_US_POSIX", "America/Sao_Paulo", false};
    // Written before the threads start, so the shared cache already holds these formatters and the
    // threads meet on the same ones.
    const std::optional<UsageResetFormatter::Labels> expected = labels(context, reset, reset - 1h);
    ASSERT_TRUE(expected);
    std::vector<std::thread> threads;
    // Atomic because four threads may add to it at the same time; it is checked only after they
    // have ended.
    std::atomic<int> mismatches = 0;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                // Each round has its own instance, so the cache is what the threads share.
                UsageResetFormatter formatter(context);
                if (formatter.labels(reset, reset - 1h, strings) != expected) ++mismatches;
            }
        });
    }
    // The threads hold references to locals of this test, and destroying a thread that has not
    // been joined ends the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
}

// From one day on, the concise wording rounds up to whole hours and drops the minutes, while
// phrase keeps them. 1441 minutes become 25 hours, so 1 day 1 h against 1 day 1 min; 2879 minutes
// become 48 hours, so 2 days. Zero minutes have no wording in either form, and more than 999 days
// only in the long one.
TEST(UsageDuration, conciseAndLongWordingsOfTheTimeLeft) {
    using Kind = UsageDuration::Kind;
    const struct {
        UsageDuration duration;
        std::optional<std::string> concise;
        std::string phrase;
    } cases[] = {
        {{Kind::minutes, 1}, "1 min remaining", "1 min remaining"},
        {{Kind::minutes, 59}, "59 min remaining", "59 min remaining"},
        {{Kind::minutes, 60}, "1 h remaining", "1 h remaining"},
        {{Kind::minutes, 61}, "1 h 1 min remaining", "1 h 1 min remaining"},
        {{Kind::minutes, 1439}, "23 h 59 min remaining", "23 h 59 min remaining"},
        {{Kind::minutes, 1440}, "1 day remaining", "1 day remaining"},
        {{Kind::minutes, 1441}, "1 day 1 h remaining", "1 day 1 min remaining"},
        {{Kind::minutes, 1445}, "1 day 1 h remaining", "1 day 5 min remaining"},
        {{Kind::minutes, 2879}, "2 days remaining", "1 day 23 h 59 min remaining"},
        {{Kind::minutes, 3000}, "2 days 2 h remaining", "2 days 2 h remaining"},
        {{Kind::minutes, 0}, std::nullopt, ""},
        {{Kind::lessThanMinute, 0}, "less than 1 min remaining", "less than 1 min remaining"},
        {{Kind::moreThan999Days, 0}, std::nullopt, "more than 999 days remaining"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.duration.conciseRemaining(strings), c.concise) << c.duration.minutes;
        EXPECT_EQ(c.duration.phrase(strings), c.phrase) << c.duration.minutes;
    }
    EXPECT_EQ(UsageDuration::derive(59.9), (UsageDuration{Kind::lessThanMinute, 0}));
    // 59 minutes are 3540 seconds, and the half second on top starts the 60th.
    EXPECT_EQ(UsageDuration::derive(3540.5), (UsageDuration{Kind::minutes, 60})) << "a started minute counts";
    EXPECT_EQ(UsageDuration::derive(86'400), (UsageDuration{Kind::minutes, 1440}));
    // Exactly 999 days, 999 * 1440 minutes, is the largest value still counted.
    EXPECT_EQ(UsageDuration::derive(86'313'600), (UsageDuration{Kind::minutes, 1'438'560}));
    EXPECT_EQ(UsageDuration::derive(86'313'601), (UsageDuration{Kind::moreThan999Days, 0}));
    // Zero, negative, infinite and not-a-number input all give no duration at all.
    for (const double none : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_FALSE(UsageDuration::derive(none)) << none;
    }
}

} // namespace
} // namespace torvel
