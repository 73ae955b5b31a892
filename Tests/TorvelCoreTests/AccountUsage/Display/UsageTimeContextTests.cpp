/*
 * Checks how the context for writing times is put together from the wording's language and the
 * system's environment. UsageTimeContext::live takes its locale from the wording and finds the
 * system's time locale through a lookup function passed in, so the tests use made-up variables and
 * never touch the real environment. The first one of LC_ALL, LC_TIME and LANG that isn't empty
 * decides the system's side.
 */
#include "TorvelCore/AccountUsage/Display/UsageTimeContext.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <map>

using namespace torvel;

TEST(UsageTimeContext, readsTheClockStyleFromTheSystemsTimeLocale) {
    const struct {
        const char* locale;
        bool twentyFour;
    } cases[] = {
        {"de_DE.UTF-8", true}, {"en_US.UTF-8", false}, {"en_GB.UTF-8", true}, {"ko_KR.UTF-8", false},
        {"ja_JP", true},       {"C", true},            {"", true},
    };
    // The C locale and an empty name both fall to the 24-hour side.
    for (const auto& c : cases) EXPECT_EQ(UsageTimeContext::localeUses24HourClock(c.locale), c.twentyFour) << c.locale;

    const EnglishPanelStrings english;
    const auto environment = [](std::map<std::string, std::string> values) {
        // The returned lambda keeps its own copy of the map, because the parameter is gone once
        // environment returns.
        return [values](std::string_view name) -> std::optional<std::string> {
            const auto found = values.find(std::string(name));
            return found == values.end() ? std::nullopt : std::optional(found->second);
        };
    };
    // The English wording allows a 12-hour clock, so in this test and the next the variables alone
    // tip the result.
    const UsageTimeContext timeFirst =
        UsageTimeContext::live(english, environment({{"LC_TIME", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}));
    EXPECT_FALSE(timeFirst.uses24HourClock) << "LC_TIME decides before LANG";
    EXPECT_EQ(timeFirst.locale, "en_US_POSIX") << "the wording's locale formats";
    EXPECT_TRUE(UsageTimeContext::live(english, environment({{"LANG", "de_DE.UTF-8"}})).uses24HourClock);
    // An LC_TIME that is set but empty counts as unset, so LANG decides.
    EXPECT_FALSE(UsageTimeContext::live(english, environment({{"LC_TIME", ""}, {"LANG", "en_US.UTF-8"}})).uses24HourClock);
    EXPECT_TRUE(UsageTimeContext::live(english, environment({})).uses24HourClock);
}

TEST(UsageTimeContext, lcAllDecidesBeforeLcTimeAndLangAndEmptyOnesAreSkipped) {
    const EnglishPanelStrings english;
    const struct {
        std::map<std::string, std::string> variables;
        bool twentyFour;
    } cases[] = {
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}}, true},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, false},
        {{{"LC_ALL", ""}, {"LC_TIME", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, false},
        {{{"LC_ALL", ""}, {"LC_TIME", ""}, {"LANG", "en_US.UTF-8"}}, false},
    };
    for (const auto& c : cases) {
        const auto values = c.variables;
        const UsageTimeContext context = UsageTimeContext::live(english, [values](std::string_view name) {
            const auto found = values.find(std::string(name));
            return found == values.end() ? std::nullopt : std::optional(found->second);
        });
        // at would throw for a missing key, hence the count first.
        EXPECT_EQ(context.uses24HourClock, c.twentyFour) << (values.count("LC_ALL") ? values.at("LC_ALL") : "");
    }
}

// Times follow the wording's language where the system's locale writes them otherwise: a German
// panel on an English system shows 21:35, an English one on a German system too.
TEST(UsageTimeContext, aTwelveHourClockOnlyWhereTheLanguageAndTheLocaleBothWriteOne) {
    const struct {
        const char* wording;
        const char* system;
        bool twentyFour;
    } cases[] = {
        {"de_DE", "en_US.UTF-8", true},  {"en_US_POSIX", "de_DE.UTF-8", true}, {"en_US_POSIX", "en_US.UTF-8", false},
        {"ko_KR", "en_US.UTF-8", false}, {"ja_JP", "ko_KR.UTF-8", true},       {"fr_FR", "", true},
    };
    // Korean on an English system gets 12 hours, since both sides write them; with an empty LANG
    // the system side falls to 24.
    for (const auto& c : cases) {
        const std::string system = c.system;
        const UsageTimeContext context = UsageTimeContext::live(std::string(c.wording), [system](std::string_view name) {
            // Only LANG is answered, so LC_ALL and LC_TIME count as unset and cannot take over.
            return name == "LANG" ? std::optional<std::string>(system) : std::nullopt;
        });
        EXPECT_EQ(context.uses24HourClock, c.twentyFour) << c.wording << " on " << c.system;
    }
}
