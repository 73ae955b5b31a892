/*
 * Checks the usage ping from its content to its timing: the JSON it is sent as, the locale it may
 * carry and when the next one is due. One fully filled ping serves as the base, and the tests
 * change single fields of a copy to reach each variant. Encoding and decoding are checked against
 * each other as well as against fixed text.
 */
#include "TorvelCore/UsageStatistics/UsagePing.h"
#include "TorvelCore/UsageStatistics/UsagePingSchedule.h"
#include "TorvelCore/UsageStatistics/UsageStatisticsFacts.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

UsagePing firstLaunchPing() {
    UsagePing ping;
    ping.id = "0b6f1c2e-9a51-4c3e-8a7d-5f0e2b9c4d11";
    ping.version = "2.1.0";
    ping.build = "412";
    ping.os = "14.6.1";
    ping.locale = "en_US";
    ping.event = UsagePing::Event::launch;
    ping.isNew = true;
    ping.origin = UsageStatisticsOrigin::new_;
    ping.sessionSeen = false;
    return ping;
}

TEST(UsagePing, encodesOneCompactLineWithItsKeysInOrder) {
    // The keys are in alphabetical order without spaces, so equal pings give equal bytes. The
    // format number "v" is written by the encoder; the ping above does not set it.
    EXPECT_EQ(firstLaunchPing().encoded(),
              R"({"build":"412","event":"launch","id":"0b6f1c2e-9a51-4c3e-8a7d-5f0e2b9c4d11","locale":"en_US",)"
              R"("new":true,"origin":"new","os":"14.6.1","session_seen":false,"v":1,"version":"2.1.0"})");

    UsagePing daily = firstLaunchPing();
    daily.event = UsagePing::Event::daily;
    daily.isNew = false;
    daily.origin = UsageStatisticsOrigin::existing;
    daily.sessionSeen.reset();
    // Quotes inside a value must come out escaped, or the body would end the string early and no
    // longer be JSON.
    daily.version = "say \"hi\"";
    EXPECT_EQ(daily.encoded(),
              R"({"build":"412","event":"daily","id":"0b6f1c2e-9a51-4c3e-8a7d-5f0e2b9c4d11","locale":"en_US",)"
              R"("new":false,"origin":"existing","os":"14.6.1","v":1,"version":"say \"hi\""})")
        << "no session_seen key, not even null";

    UsagePing broken = firstLaunchPing();
    // This byte is not valid UTF-8, so the ping yields no body at all instead of a damaged one.
    broken.locale = "\xff";
    EXPECT_EQ(broken.encoded(), std::nullopt);
}

TEST(UsagePing, decodesWhatItEncodesAndRefusesBrokenBodies) {
    UsagePing withoutSeen = firstLaunchPing();
    withoutSeen.sessionSeen.reset();
    // Both forms must survive the round trip, because a missing session flag has to come back as
    // unset and not as false.
    for (const UsagePing& ping : {firstLaunchPing(), withoutSeen}) {
        EXPECT_EQ(UsagePing::fromJSON(JSON::parse(*ping.encoded())), ping);
    }
    const JSON good = firstLaunchPing().toJSON();
    // Each key is removed from a fresh copy, so every refusal is due to that one key.
    for (const char* key : {"v", "id", "event", "origin", "new"}) {
        JSON missing = good;
        missing.erase(key);
        EXPECT_EQ(UsagePing::fromJSON(missing), std::nullopt) << key;
    }
    JSON badEvent = good;
    badEvent["event"] = "weekly";
    EXPECT_EQ(UsagePing::fromJSON(badEvent), std::nullopt);
    // An absent flag is accepted, but an explicit null is not: the encoder leaves the key out and
    // never writes null.
    JSON nullSeen = good;
    nullSeen["session_seen"] = nullptr;
    EXPECT_EQ(UsagePing::fromJSON(nullSeen), std::nullopt);
}

TEST(UsageStatisticsFacts, localeKeepsAValidLanguageAndRegionOnly) {
    struct Case {
        std::optional<std::string_view> language;
        std::optional<std::string_view> region;
        const char* expected;
    };
    // A language needs two or three letters and is lowercased, so "c", "abcd" and "e1" all become
    // "und" and their region is dropped too. A region counts only as two capital letters or three
    // digits: "419" stays, while "de", "DEU" and "41" are left out and the language stands alone.
    const Case cases[] = {
        {"en", "US", "en_US"}, {"es", "419", "es_419"}, {"EN", "GB", "en_GB"}, {"fil", "PH", "fil_PH"},
        {"de", std::nullopt, "de"}, {"de", "de", "de"}, {"de", "DEU", "de"}, {"de", "41", "de"},
        {std::nullopt, "US", "und"}, {"", "US", "und"}, {"c", std::nullopt, "und"}, {"abcd", "US", "und"},
        {"e1", "US", "und"}, {"und", std::nullopt, "und"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsageStatisticsFacts::localeFrom(c.language, c.region), c.expected)
            << c.language.value_or("(none)") << "_" << c.region.value_or("(none)");
    }
}

TEST(UsagePingSchedule, isDueADayAfterTheLastPingOrADayBeforeIt) {
    // The distance is measured both ways with a limit of 86,400 s: one second less is not due,
    // exactly a day is. Counting backwards too means a stored time far in the future, as after a
    // clock change, cannot hold pings back until it is reached. With no earlier ping it is due at
    // once.
    const double last = 1'738'314'300;
    const TimePoint lastTime = timePointFromSecondsSince1970(last);
    EXPECT_TRUE(UsagePingSchedule::isDue(lastTime, std::nullopt));
    EXPECT_FALSE(UsagePingSchedule::isDue(addingSeconds(lastTime, 86'399), last));
    EXPECT_TRUE(UsagePingSchedule::isDue(addingSeconds(lastTime, 86'400), last));
    EXPECT_FALSE(UsagePingSchedule::isDue(addingSeconds(lastTime, -86'399), last));
    EXPECT_TRUE(UsagePingSchedule::isDue(addingSeconds(lastTime, -86'400), last)) << "a stored time a day ahead";
}

} // namespace
} // namespace torvel
