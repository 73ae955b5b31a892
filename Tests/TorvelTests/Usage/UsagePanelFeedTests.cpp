/*
 * Checks when the usage panel feed chooses an account by itself. Readings arrive through
 * setReadings with a selection nobody has made yet, and the feed makes a first pick only while
 * usage is shown and the readings are recent. The clock is fixed, so a reading's age comes solely
 * from the fetchedAt that readAccounts sets.
 */
#include "Torvel/Usage/UsagePanelFeed.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;

const TimePoint now = TimePoint{} + 1'800'000'000s;

// Builds two accounts last read `age` ago, with only a weekly window: A at 20 % and B at 70 %. The
// first pick expected below is B, the more used one, although A is listed first.
UsagePanelFeed::Readings readAccounts(std::chrono::seconds age) {
    const auto meter = [&](const std::string& key, std::int64_t week) {
        AccountMeter meter;
        meter.accountKey = key;
        meter.fetchedAt = now - age;
        meter.windows = RateWindows{std::nullopt, RateWindow{week, now + 3600s, 10080}};
        return meter;
    };
    UsagePanelFeed::Readings readings;
    readings.candidates = {{"A", meter("a", 20)}, {"B", meter("b", 70)}};
    return readings;
}

TEST(UsagePanelFeedTest, newReadingsMakeTheFirstPickOnlyWhileUsageIsShown) {
    testing::TemporarySettings settings;
    TimePoint clockNow = now;
    UsagePanelFeed feed(nullptr, [&] { return clockNow; });
    int changes = 0;
    QObject::connect(&feed, &UsagePanelFeed::changed, [&] { ++changes; });

    settings.defaults->set(false, "showUsageStats");
    feed.setReadings(readAccounts(60s));
    EXPECT_FALSE(feed.readings().selection.initialized) << "usage switched off: no pick";
    // Asking outright must not get round the switched-off setting either.
    feed.initializeUsageSelectionIfNeeded(now);
    EXPECT_FALSE(feed.readings().selection.initialized);

    settings.defaults->removeObject("showUsageStats");
    feed.initializeUsageSelectionIfNeeded(now);
    EXPECT_EQ(feed.readings().selection.orderedIDs, std::vector<std::string>{"B"}) << "the unset setting reads as on";
    EXPECT_TRUE(feed.readings().selection.initialized);
    EXPECT_EQ(changes, 2);
    feed.initializeUsageSelectionIfNeeded(now);
    EXPECT_EQ(changes, 2) << "an unchanged selection announces nothing";
}

TEST(UsagePanelFeedTest, oldReadingsWaitForARecentOne) {
    testing::TemporarySettings settings;
    TimePoint clockNow = now;
    UsagePanelFeed feed(nullptr, [&] { return clockNow; });

    // One hour is too old and 60 seconds is recent enough; the limit lies somewhere between, and
    // this test does not fix it.
    feed.setReadings(readAccounts(3600s));
    EXPECT_FALSE(feed.readings().selection.initialized) << "readings an hour old are not recent";
    feed.setReadings(readAccounts(60s));
    EXPECT_EQ(feed.readings().selection.orderedIDs, std::vector<std::string>{"B"});

    UsagePanelFeed::Readings unticked = readAccounts(60s);
    // Initialized but empty is a choice of its own, unlike a selection never made, so even recent
    // readings must not trigger a pick.
    unticked.selection = UsageSelection::make(true, {}, std::nullopt);
    feed.setReadings(unticked);
    EXPECT_TRUE(feed.readings().selection.orderedIDs.empty()) << "a made choice that shows nothing stands";
}

} // namespace
} // namespace torvel
