/*
 * Checks how swept sessions are kept in the user defaults: a map of records goes in under the
 * sweptSessions key, comes back equal, and is cut down when it grows too large. The first test
 * goes through save and load, the second plants raw JSON under the same key so that load meets
 * input save would not write, and the third calls bounded on plain maps without any storage.
 */
#include "Torvel/Persistence/SweptSessionMemory.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TimePoint at(double secondsSince2001) { return timePointFromSecondsSinceReferenceDate(secondsSince2001); }

// Puts idleSince 600 seconds before the sweep, so a session swept at 1000 has been idle since 400.
SweptSession swept(std::string sessionId, double sweptAt, std::optional<TimePoint> processStart = std::nullopt) {
    return SweptSession{"claude", std::move(sessionId), 4242, processStart, at(sweptAt - 600), at(sweptAt)};
}

TEST(SweptSessionMemory, roundTripsAndRemovesTheValueWhenEmpty) {
    const testing::TemporarySettings settings;
    UserDefaults& defaults = *settings.defaults;
    // The fractions .25, .5 and .125 are exact in a double even at this size, so the loaded dates
    // can be compared for equality.
    const SweptSessionMemory::Records records = {
        {"s1", swept("s1", 700'000'000.25, at(699'000'000.5))},
        {"codex:t2", swept("t2", 700'000'100.125)},
    };
    SweptSessionMemory::save(records, defaults);
    EXPECT_EQ(SweptSessionMemory::load(defaults), records) << "dates keep their fractions";

    const JSON stored = settings.json("sweptSessions");
    EXPECT_DOUBLE_EQ(stored["s1"]["sweptAt"].get<double>(), 700'000'000.25);
    EXPECT_FALSE(stored["codex:t2"].contains("processStart")) << "an unknown start is left out";

    SweptSessionMemory::save({}, defaults);
    EXPECT_FALSE(defaults.objectForKey("sweptSessions").has_value());
    EXPECT_TRUE(SweptSessionMemory::load(defaults).empty());
}

TEST(SweptSessionMemory, passesOverARecordThatDoesNotRead) {
    const testing::TemporarySettings settings;
    // Each bad record has one fault next to the good one: no pid, a pid as text, a start that is
    // text, or no object at all. A missing processStart is fine, as in the good record, but an
    // unreadable one discards the whole record.
    settings.setJSON(R"({"good":{"source":"codex","sessionId":"t","pid":7,"idleSince":1.5,"sweptAt":2.5},)"
                     R"("noPid":{"source":"codex","sessionId":"u","idleSince":1,"sweptAt":2},)"
                     R"("textPid":{"source":"codex","sessionId":"v","pid":"7","idleSince":1,"sweptAt":2},)"
                     R"("badStart":{"source":"codex","sessionId":"w","pid":7,"processStart":"x","idleSince":1,"sweptAt":2},)"
                     R"("notAnObject":3})",
                     "sweptSessions");
    const SweptSessionMemory::Records loaded = SweptSessionMemory::load(*settings.defaults);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at("good"), (SweptSession{"codex", "t", 7, std::nullopt, at(1.5), at(2.5)}));

    settings.setJSON("[1, 2]", "sweptSessions");
    EXPECT_TRUE(SweptSessionMemory::load(*settings.defaults).empty());
    settings.setJSON("{not json", "sweptSessions");
    EXPECT_TRUE(SweptSessionMemory::load(*settings.defaults).empty());
}

TEST(SweptSessionMemory, keepsTheMostRecentlySwept) {
    SweptSessionMemory::Records records;
    // Sweep times run from 1000 to 1127, and exactly 128 records pass through unchanged.
    for (int index = 0; index < 128; ++index) {
        const std::string key = "s" + std::to_string(index);
        records.emplace(key, swept(key, 1000.0 + index));
    }
    EXPECT_EQ(SweptSessionMemory::bounded(records), records);

    // The 129th record was swept at 10, before s0 at 1000, so it is the one to go and s0 stays.
    records.emplace("oldest", swept("oldest", 10));
    const SweptSessionMemory::Records bounded = SweptSessionMemory::bounded(records);
    EXPECT_EQ(bounded.size(), 128u);
    EXPECT_FALSE(bounded.contains("oldest"));
    EXPECT_TRUE(bounded.contains("s0"));
}

} // namespace
} // namespace torvel
