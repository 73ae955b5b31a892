/*
 * Feeds JSON to the usage parsers and compares whole results, for the signed-in account, two
 * formats of usage limits, ISO dates and plan labels. Both limits formats follow one pattern: an
 * unusable window is dropped on its own, while a bad fetch time or the lack of a usable window
 * gives no reading. parseLimitsCache starts from bytes, the two object parsers from parsed JSON.
 */
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

using namespace torvel;
using namespace torvel::AccountUsageParser;

namespace {

using Kind = IdentityParse::Kind;

// Builds a time from whole numbers, so a parsed fraction such as 1700000000.75 is compared with
// exactly 750 ms.
TimePoint at(std::int64_t seconds, std::int64_t milliseconds = 0) {
    return TimePoint(std::chrono::seconds(seconds) + std::chrono::milliseconds(milliseconds));
}

} // namespace

// A null or absent oauthAccount means logged out. An account without a text emailAddress and
// accountUuid is corrupt, though empty texts pass. Tier and type are optional, so the wrong types
// 7 and null merely leave them empty.
TEST(AccountUsageParser, parseIdentityTellsSignedInFromLoggedOutFromCorrupt) {
    struct Case {
        const char* text;
        IdentityParse expected;
    };
    const Case cases[] = {
        {R"({"oauthAccount":{"emailAddress":"me@example.com","accountUuid":"u-1",
            "organizationRateLimitTier":"default_claude_max_5x","organizationType":"claude_team"},"other":1})",
         {Kind::identity, AccountIdentity{"me@example.com", "u-1", "default_claude_max_5x", "claude_team"}}},
        {R"({"oauthAccount":{"emailAddress":"","accountUuid":"","organizationRateLimitTier":7,"organizationType":null}})",
         {Kind::identity, AccountIdentity{"", "", std::nullopt, std::nullopt}}},
        {R"({"oauthAccount":null})", {Kind::loggedOut, std::nullopt}},
        {R"({"numStartups":4})", {Kind::loggedOut, std::nullopt}},
        {R"({"oauthAccount":"me@example.com"})", {Kind::corrupt, std::nullopt}},
        {R"({"oauthAccount":{"emailAddress":"me@example.com"}})", {Kind::corrupt, std::nullopt}},
        {R"({"oauthAccount":{"accountUuid":"u-1"}})", {Kind::corrupt, std::nullopt}},
        {R"({"oauthAccount":{"emailAddress":"me@example.com","accountUuid":5}})", {Kind::corrupt, std::nullopt}},
        {R"(["oauthAccount"])", {Kind::corrupt, std::nullopt}},
        {"not json", {Kind::corrupt, std::nullopt}},
        {"", {Kind::corrupt, std::nullopt}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseIdentity(bytesOf(c.text)), c.expected) << c.text;
    }
}

// Times come in two units: fetchedAtMs in milliseconds, resetsAt in seconds with a fraction.
// Percentages and minutes are rounded, halves away from zero: 42.5 gives 43, 299.5 gives 300 and
// -0.5 gives -1. A percentage of 150 is kept as it is.
TEST(AccountUsageParser, parseLimitsObjectNeedsAFetchTimeAndOneUsableWindow) {
    struct Case {
        const char* text;
        std::optional<LimitsReading> expected;
    };
    // In the third row a resetsAt given as text drops the five-hour window, and the weekly one
    // still makes a reading. Where the dropped window was the sole one, nothing is returned.
    const Case cases[] = {
        {R"({"fetchedAtMs":500,"fiveHour":{"usedPercentage":42.5,"resetsAt":1700000000.75,"windowMinutes":299.5},
            "sevenDay":{"usedPercentage":150,"resetsAt":1700100000,"windowMinutes":10080}})",
         LimitsReading{RateWindows{RateWindow{43, at(1700000000, 750), 300}, RateWindow{150, at(1700100000), 10080}}, at(0, 500)}},
        {R"({"fetchedAtMs":1700000000123,"sevenDay":{"usedPercentage":-0.5,"resetsAt":1,"windowMinutes":10080}})",
         LimitsReading{RateWindows{std::nullopt, RateWindow{-1, at(1), 10080}}, at(1700000000, 123)}},
        {R"({"fetchedAtMs":1,"fiveHour":{"usedPercentage":1,"resetsAt":"1700000000","windowMinutes":300},
            "sevenDay":{"usedPercentage":2,"resetsAt":3,"windowMinutes":10080}})",
         LimitsReading{RateWindows{std::nullopt, RateWindow{2, at(3), 10080}}, at(0, 1)}},
        {R"({"fetchedAtMs":1})", std::nullopt},
        {R"({"fetchedAtMs":"1","fiveHour":{"usedPercentage":1,"resetsAt":2,"windowMinutes":300}})", std::nullopt},
        {R"({"fiveHour":{"usedPercentage":1,"resetsAt":2,"windowMinutes":300}})", std::nullopt},
        {R"({"fetchedAtMs":1,"fiveHour":{"usedPercentage":true,"resetsAt":2,"windowMinutes":300}})", std::nullopt},
        {R"({"fetchedAtMs":1,"fiveHour":{"usedPercentage":1,"resetsAt":2}})", std::nullopt},
        {R"({"fetchedAtMs":1,"fiveHour":{"usedPercentage":1e30,"resetsAt":2,"windowMinutes":300}})", std::nullopt},
        // Times the clock cannot hold drop the value rather than wrap.
        {R"({"fetchedAtMs":1,"fiveHour":{"usedPercentage":1,"resetsAt":1e200,"windowMinutes":300}})", std::nullopt},
        {R"({"fetchedAtMs":1e300,"fiveHour":{"usedPercentage":1,"resetsAt":2,"windowMinutes":300}})", std::nullopt},
        {R"({"fetchedAtMs":1,"fiveHour":[1,2,3]})", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseLimitsObject(JSON::parse(c.text)), c.expected) << c.text;
    }
}

// Broken JSON gives no reading rather than an exception, and so do valid JSON values that are not
// objects. The last text is an object, but has no window.
TEST(AccountUsageParser, parseLimitsCacheReadsOnlyAnObject) {
    EXPECT_EQ(parseLimitsCache(bytesOf(R"({"fetchedAtMs":500,"sevenDay":{"usedPercentage":7,"resetsAt":9,"windowMinutes":10080}})")),
              (LimitsReading{RateWindows{std::nullopt, RateWindow{7, at(9), 10080}}, at(0, 500)}));
    for (const char* text : {"", "not json", "[]", "5", R"("fetchedAtMs")", R"({"fetchedAtMs":500})"}) {
        EXPECT_EQ(parseLimitsCache(bytesOf(text)), std::nullopt) << text;
    }
}

// This format carries no window length, so the key sets it: five_hour gives 300 minutes and
// seven_day 10080. The account comes from the accountUuid beside the usage, not from oauthAccount,
// which is empty here.
TEST(AccountUsageParser, parseCachedUsageObjectNeedsAnAccountAFetchTimeAndOneWindow) {
    // The arguments are pasted in as raw JSON, so a row can pass a number where text belongs, and
    // a text must bring its own quotes.
    const auto cache = [](const std::string& account, const std::string& fetchedAtMs, const std::string& utilization) {
        return JSON::parse(R"({"oauthAccount":{},"cachedUsageUtilization":{"accountUuid":)" + account +
                           R"(,"fetchedAtMs":)" + fetchedAtMs + R"(,"utilization":)" + utilization + "}}");
    };
    const std::string both = R"({"five_hour":{"utilization":42.5,"resets_at":"2026-07-02T12:00:00.123456Z"},
                                 "seven_day":{"utilization":-2.5,"resets_at":"2026-07-05T12:00:00+02:00"}})";
    const TimePoint fiveReset = at(1'782'993'600, 123);
    // 12:00 at +02:00 is 10:00 UTC, so this value needs the offset applied.
    const TimePoint weekReset = at(1'783'245'600);
    struct Case {
        JSON object;
        std::optional<CachedUsage> expected;
    };
    // A fetch time of 999999999999999 ms is accepted and 1e15, one more, is refused. In that
    // accepted row the five-hour reset lacks a zone, so the weekly window alone remains.
    const Case cases[] = {
        {cache(R"("u-1")", "1782990000500", both),
         CachedUsage{RateWindows{RateWindow{43, fiveReset, 300}, RateWindow{-3, weekReset, 10080}},
                     at(1'782'990'000, 500), "u-1"}},
        {cache(R"("u-1")", "999999999999999",
               R"({"seven_day":{"utilization":1,"resets_at":"2026-07-05T10:00:00Z"},"five_hour":{"utilization":1,"resets_at":"2026-07-02T12:00:00"}})"),
         CachedUsage{RateWindows{std::nullopt, RateWindow{1, weekReset, 10080}}, at(999'999'999'999, 999), "u-1"}},
        {cache(R"("")", "1", both), std::nullopt},
        {cache("7", "1", both), std::nullopt},
        {cache(R"("u-1")", "1e15", both), std::nullopt},
        {cache(R"("u-1")", "-1e15", both), std::nullopt},
        {cache(R"("u-1")", R"("1")", both), std::nullopt},
        {cache(R"("u-1")", "1", "[]"), std::nullopt},
        {cache(R"("u-1")", "1", R"({"five_hour":{"utilization":"1","resets_at":"2026-07-02T12:00:00Z"}})"), std::nullopt},
        {cache(R"("u-1")", "1", R"({"five_hour":{"utilization":1,"resets_at":1782993600}})"), std::nullopt},
        {JSON::parse(R"({"cachedUsageUtilization":null})"), std::nullopt},
        {JSON::parse(R"({"oauthAccount":{}})"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseCachedUsageObject(c.object), c.expected) << c.object.dump();
    }
    // A JSON reader gives no infinite or NaN number; one that reaches the parser is refused too.
    for (const double odd : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        // The account and windows are those of the accepted first row, which leaves the fetch time
        // as the reason for refusal.
        JSON object = cache(R"("u-1")", "1", both);
        object["cachedUsageUtilization"]["fetchedAtMs"] = odd;
        EXPECT_EQ(parseCachedUsageObject(object), std::nullopt);
    }
}

// Fractions are cut to milliseconds, not rounded: .999999999 gives 999 ms and does not carry into
// the next second. A dot without digits counts as zero. The T is required, and so is Z or an
// offset.
TEST(AccountUsageParser, isoDateTakesAnyFractionAndNeedsAZone) {
    struct Case {
        const char* text;
        std::optional<TimePoint> expected;
    };
    const Case cases[] = {
        {"2026-07-02T12:00:00Z", at(1'782'993'600)},
        {"2026-07-02T12:00:00.5Z", at(1'782'993'600, 500)},
        {"2026-07-02T12:00:00.123456Z", at(1'782'993'600, 123)},
        {"2026-07-02T12:00:00.999999999+02:00", at(1'782'986'400, 999)},
        {"2026-07-02T12:00:00.Z", at(1'782'993'600)},
        {"2026-07-02T14:00:00+02:00", at(1'782'993'600)},
        {"2026-07-02T12:00:00", std::nullopt},
        {"2026-07-02T12:00:00.123", std::nullopt},
        {"2026-07-02 12:00:00Z", std::nullopt},
        {"2026-07-02", std::nullopt},
        {"", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isoDate(c.text), c.expected) << c.text;
    }
}

TEST(AccountUsageParser, planLabels) {
    using Text = std::optional<std::string>;
    // A known tier wins over the type, so default_claude_max_5x with claude_team is Max 5×. An
    // unknown tier falls back to the type, as default_claude_ultra does to Team. Matching heeds
    // case, and with neither known there is no label.
    const std::tuple<Text, Text, Text> claude[] = {
        {"default_claude_max_20x", std::nullopt, "Max 20×"},
        {"default_claude_max_5x", "claude_team", "Max 5×"},
        {"default_claude_pro", std::nullopt, "Pro"},
        {"default_claude_ultra", "claude_team", "Team"},
        {std::nullopt, "claude_enterprise", "Enterprise"},
        {std::nullopt, "claude_max", "Max"},
        {std::nullopt, "claude_pro", "Pro"},
        {"DEFAULT_CLAUDE_PRO", "Claude_Team", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& [tier, type, label] : claude) {
        EXPECT_EQ(tierLabel(tier, type), label) << tier.value_or("-") << " " << type.value_or("-");
    }
    // Unknown Codex plans come back unchanged, unlike the Claude ones above: PLUS stays PLUS and
    // an empty text stays empty. A missing plan gives no label.
    const std::pair<Text, Text> codex[] = {
        {"plus", "Plus"}, {"pro", "Pro"}, {"prolite", "Pro Lite"}, {"go", "Go"}, {"free", "Free"},
        {"team", "Team"}, {"business", "Business"}, {"enterprise", "Enterprise"},
        {"PLUS", "PLUS"}, {"edu", "edu"}, {"", ""}, {std::nullopt, std::nullopt},
    };
    for (const auto& [plan, label] : codex) {
        EXPECT_EQ(codexPlanLabel(plan), label) << plan.value_or("-");
    }
}
