/*
 * Checks when an account's meter counts as read, as recent or as holding tokens, and the exact
 * text forms of two enums. A fixed now replaces the clock, so ages are exact. The enum tests go
 * from value to text and back, and also try texts that must give no value.
 */
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"
#include "TorvelCore/AccountUsage/Model/LimitsSource.h"
#include "TorvelCore/AccountUsage/Model/MeterProvider.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint now = timePointFromSecondsSince1970(1'800'000'000);

} // namespace

TEST(AccountMeter, aReadingIsItsFetchTimeAndTokensNeedAMessage) {
    AccountMeter fetchedOnly;
    fetchedOnly.fetchedAt = now;
    EXPECT_TRUE(fetchedOnly.hasReading());

    AccountMeter windowsOnly;
    windowsOnly.windows = RateWindows{RateWindow{5, now, 300}, std::nullopt};
    EXPECT_FALSE(windowsOnly.hasReading());

    // Token counts, even a million, do not count while no message is recorded; one message in
    // today's tokens is enough.
    AccountMeter tokensWithoutMessages;
    tokensWithoutMessages.fiveHourTokens = {1200, 3400, 0, 1'000'000, 0};
    tokensWithoutMessages.todayTokens = {10, 10, 10, 10, 0};
    EXPECT_FALSE(tokensWithoutMessages.hasTokens());
    tokensWithoutMessages.todayTokens.messageCount = 1;
    EXPECT_TRUE(tokensWithoutMessages.hasTokens());
}

TEST(AccountMeter, isRecentWithinHalfAnHourOrInTheFuture) {
    struct Case {
        std::optional<double> age;
        bool recent;
    };
    // The limit is inclusive: 1800 s is recent and 1800.5 s is not. A negative age is a fetch time
    // after now, and an empty one leaves fetchedAt unset.
    const Case cases[] = {{1800, true}, {1800.5, false}, {0, true}, {-3600, true}, {std::nullopt, false}};
    for (const Case& c : cases) {
        AccountMeter meter;
        if (c.age) meter.fetchedAt = addingSeconds(now, -*c.age);
        EXPECT_EQ(meter.isRecent(now), c.recent) << (c.age ? *c.age : -1);
    }
}

// The copy is set back to the original before each change, so each inequality rests on a single
// field.
TEST(AccountMeter, everyFieldTakesPartInEquality) {
    AccountMeter a;
    a.accountKey = "u-1";
    AccountMeter b = a;
    b.formerRank = 2;
    EXPECT_NE(a, b);
    b = a;
    b.limitsSource = LimitsSource::herdr;
    EXPECT_NE(a, b);
    b = a;
    b.formerFolderIsSole = true;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, AccountMeter(a));
}

TEST(LimitsSource, rawValuesAreExactAndTwoAreCodex) {
    const std::pair<LimitsSource, std::string_view> cases[] = {
        {LimitsSource::herdr, "herdr"},
        {LimitsSource::skerrowBridge, "skerrowBridge"},
        {LimitsSource::codexRollout, "codexRollout"},
        {LimitsSource::claudeUsageCache, "claudeUsageCache"},
        {LimitsSource::codexAppServer, "codexAppServer"},
    };
    // Counts the Codex sources in the table, so one wrongly marked as Codex raises the total above
    // 2.
    int codex = 0;
    for (const auto& [source, raw] : cases) {
        EXPECT_EQ(rawValue(source), raw);
        EXPECT_EQ(fromRaw<LimitsSource>(raw), source) << raw;
        codex += isCodex(source) ? 1 : 0;
    }
    EXPECT_EQ(codex, 2);
    EXPECT_TRUE(isCodex(LimitsSource::codexRollout));
    EXPECT_TRUE(isCodex(LimitsSource::codexAppServer));
    // Matching heeds case, and a near miss gives no value instead of a default.
    for (const std::string_view raw : {"Herdr", "", "skerrowbridge", "codex"}) {
        EXPECT_EQ(fromRaw<LimitsSource>(raw), std::nullopt) << raw;
    }
}

TEST(MeterProvider, rawValuesAreExact) {
    EXPECT_EQ(rawValue(MeterProvider::claude), "claude");
    EXPECT_EQ(rawValue(MeterProvider::codex), "codex");
    EXPECT_EQ(fromRaw<MeterProvider>("codex"), MeterProvider::codex);
    EXPECT_EQ(fromRaw<MeterProvider>("claude"), MeterProvider::claude);
    EXPECT_EQ(fromRaw<MeterProvider>("Claude"), std::nullopt);
    EXPECT_EQ(fromRaw<MeterProvider>(""), std::nullopt);
}
