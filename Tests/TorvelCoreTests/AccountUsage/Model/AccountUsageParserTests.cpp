#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::AccountUsageParser;

namespace {

using Kind = IdentityParse::Kind;

TimePoint at(std::int64_t seconds, std::int64_t milliseconds = 0) {
    return TimePoint(std::chrono::seconds(seconds) + std::chrono::milliseconds(milliseconds));
}

} // namespace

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

TEST(AccountUsageParser, parseLimitsObjectNeedsAFetchTimeAndOneUsableWindow) {
    struct Case {
        const char* text;
        std::optional<LimitsReading> expected;
    };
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
