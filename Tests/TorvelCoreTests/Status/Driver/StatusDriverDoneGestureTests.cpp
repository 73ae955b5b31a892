#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::RecordingStatusDriver;

class CountingDoneLog : public DoneRecordLog {
public:
    bool enabled = true;
    std::vector<std::pair<Kind, TimePoint>> rows;

    bool isEnabled() const override { return enabled; }
    void record(Kind kind, const std::string&, const SessionSnapshot&, TimePoint at) override {
        rows.emplace_back(kind, at);
    }
};

TEST(StatusDriver, recordsADoneGestureOnlyForAKnownCardInAnEnabledLog) {
    RecordingStatusDriver driver;
    driver.addCard("s1");
    driver.recordDoneGesture(DoneRecordLog::Kind::tick, "s1");  // no log kept

    CountingDoneLog log;
    driver.log = &log;
    log.enabled = false;
    driver.recordDoneGesture(DoneRecordLog::Kind::tick, "s1");
    log.enabled = true;
    driver.recordDoneGesture(DoneRecordLog::Kind::tick, "unknown");
    EXPECT_TRUE(log.rows.empty());

    driver.advance(42);
    driver.recordDoneGesture(DoneRecordLog::Kind::veto, "s1");
    ASSERT_EQ(log.rows.size(), 1u);
    EXPECT_EQ(log.rows.front().first, DoneRecordLog::Kind::veto);
    EXPECT_EQ(log.rows.front().second, driver.now);
}

TEST(StatusDriver, suppressesAsksOfClosedSubagentsOrOfAClosedCardItself) {
    RecordingStatusDriver driver;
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
    EXPECT_FALSE(fromRaw<DoneRecordLog::Kind>("archiveUser"));
}

} // namespace
} // namespace torvel
