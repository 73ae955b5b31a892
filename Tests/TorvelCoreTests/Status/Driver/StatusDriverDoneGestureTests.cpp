/*
 * Pins down three small rules of the driver and its done log: when a gesture is written, when a
 * closed subagent's ask is suppressed, and which stored names the record kinds keep.
 */
#include "Support/WrittenDoneRecordLog.h"
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::RecordingStatusDriver;

TEST(StatusDriver, recordsADoneGestureOnlyForAKnownCardInAnEnabledLog) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    driver.recordDoneGesture(DoneRecordLog::Kind::tick, "s1");  // no log kept

    testing::WrittenDoneRecordLog file;
    // Shares its path with file.log, so a row written in spite of the false flag would show up in
    // file.rows().
    DoneRecordLog disabled(false, file.path(), 8'388'608);
    driver.log = &disabled;
    driver.recordDoneGesture(DoneRecordLog::Kind::tick, "s1");
    driver.log = &file.log;
    driver.recordDoneGesture(DoneRecordLog::Kind::tick, "unknown");
    EXPECT_TRUE(file.rows().empty());

    driver.advance(42);
    driver.recordDoneGesture(DoneRecordLog::Kind::veto, "s1");
    EXPECT_EQ(file.kindsOf({"s1"}), std::vector<std::string>{"veto@s1"});
    // The timestamp comes from the driver's own clock, which the test has moved on by 42.
    EXPECT_EQ(file.rows().front().at("ts").get<double>(), secondsSince1970(driver.now));
}

TEST(StatusDriver, suppressesAsksOfClosedSubagentsOrOfAClosedCardItself) {
    RecordingStatusDriver driver;
    // Listing the card's own id closes the card itself, which is what an ask without an agent id
    // is tested against. An ask that names an open agent still gets through on that card.
    driver.addCard("s1", [](SessionSnapshot& card) { card.closedSubagentIds = {"closed", "s1"}; });
    driver.addCard("s2", [](SessionSnapshot& card) { card.closedSubagentIds = {"closed"}; });
    struct Case {
        std::string card;
        std::optional<std::string> agentId;
        bool suppressed;
    };
    const std::vector<Case> cases{
        {"s1", "closed", true}, {"s1", "open", false}, {"s1", std::nullopt, true},
        {"s2", std::nullopt, false}, {"unknown", "closed", false}, {"unknown", std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driver.shouldSuppressClosedSubagentUI(c.card, c.agentId), c.suppressed)
            << c.card << " " << c.agentId.value_or("nil");
    }
}

TEST(StatusDriver, doneRecordKindsKeepTheirStoredNames) {
    for (DoneRecordLog::Kind kind : allDoneRecordLogKinds) {
        EXPECT_EQ(fromRaw<DoneRecordLog::Kind>(rawValue(kind)), kind) << rawValue(kind);
    }
    EXPECT_EQ(rawValue(DoneRecordLog::Kind::archiveUser), "archive_user");
    EXPECT_EQ(rawValue(DoneRecordLog::Kind::groupCloseWithdrawn), "group_close_withdrawn");
    // The stored spelling is the one that parses; the enumerator's spelling yields no kind.
    EXPECT_FALSE(fromRaw<DoneRecordLog::Kind>("archiveUser"));
}

} // namespace
} // namespace torvel
