/*
 * Tests how DoneActivityFrontier takes batches of source records after a decision. For each source
 * it keeps a cursor of epoch, generation, revision and time: armSource sets it, and
 * sourceRecordsAfterDecision compares a batch with it, hands out the records that are new, and
 * moves it on. Epoch and generation together form the domain under which evidence is counted in
 * seen and lastNewWork, so a change to either retires the old domain. Most tests start from
 * decided, where revision 50 and second 100 are the boundaries.
 */
#include "TorvelCore/Status/Done/DoneActivityFrontier.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/UUID.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// Whole seconds from one fixed instant, so the numbers in the tables below can be compared
// directly.
TimePoint at(int second) {
    return *ISO8601::parse("2025-03-01T10:00:00Z") + std::chrono::seconds(second);
}

DoneOriginRecord record(std::uint64_t revision, std::optional<TimePoint> occurredAt) {
    DoneOriginRecord record;
    record.revision = revision;
    record.occurredAt = occurredAt;
    record.work = "w";
    return record;
}

// Decided at second 100 on this machine, with the transcript cursor at revision 50, second 100.
DoneActivityFrontier decided() {
    // The decision time and the clock domain are both needed before any record can be handed out;
    // the test on incomparable clocks removes them one at a time.
    DoneActivityFrontier frontier(1, {});
    frontier.decisionAt = at(100);
    frontier.clockDomain = "local";
    frontier.armSource("transcript", "e1", 50, at(100));
    return frontier;
}

std::vector<std::uint64_t> revisions(const std::vector<DoneActivityFrontier::SourceRecord>& taken) {
    std::vector<std::uint64_t> out;
    for (const auto& entry : taken) out.push_back(entry.record.revision);
    return out;
}

} // namespace

TEST(DoneSourceIntake, aBatchMovesOrReArmsTheCursorByTheCursorTable) {
    const struct {
        const char* name;
        std::string epoch;
        std::uint64_t revision;
        int now;
        bool handsOut;
        bool newGeneration;
        bool retires;
    } cases[] = {
        {"same epoch, later", "e1", 80, 110, true, false, false},
        {"same epoch, same revision", "e1", 50, 110, false, false, false},
        {"new epoch", "e2", 80, 110, false, false, true},
        {"shrank", "e1", 40, 110, false, true, true},
        {"clock before the cursor", "e1", 80, 90, false, false, false},
    };
    for (const auto& c : cases) {
        DoneActivityFrontier frontier = decided();
        // Puts an entry for the old domain into seen and lastNewWork, so that its absence
        // afterwards proves the domain was retired.
        frontier.observe(DoneActivityEvidence{"transcript:e1", 45, DoneActivityKind::toolStart,
                                              DecisionRelation::afterDecision, "w", "e1", at(101), std::nullopt});
        // Record 60 at second 105 lies after both the old cursor and the decision. Whether it
        // comes out thus depends on the epoch, the batch revision and the time given by the case.
        const auto taken = frontier.sourceRecordsAfterDecision({record(60, at(105))}, "transcript", c.epoch,
                                                               c.revision, true, at(c.now));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!taken.empty(), c.handsOut);
        const DoneSourceCursor& cursor = frontier.sourceCursors->at("transcript");
        EXPECT_EQ(cursor.epoch, c.epoch);
        // The cursor takes the batch's values in all five cases, even when revision 40 is below 50
        // or second 90 is before 100.
        EXPECT_EQ(cursor.consumedThrough, c.revision);
        EXPECT_EQ(cursor.observedAt, at(c.now));
        if (c.newGeneration) {
            // The marker is 11 characters long, so substr(11) leaves the id. Comparing it with its
            // own parsed and reprinted form checks that it is spelled the standard way.
            EXPECT_TRUE(cursor.generation.starts_with(":truncated:"));
            EXPECT_TRUE(UUID::fromString(cursor.generation.substr(11)));
            EXPECT_EQ(cursor.generation.substr(11), UUID::fromString(cursor.generation.substr(11))->uuidString());
        } else {
            EXPECT_EQ(cursor.generation, "");
        }
        EXPECT_EQ(frontier.seen.count("transcript:e1") == 0, c.retires);
        EXPECT_EQ(frontier.lastNewWork.count("transcript:e1") == 0, c.retires);
    }
}

TEST(DoneSourceIntake, theFirstBatchOfASourceOnlyArmsIt) {
    DoneActivityFrontier frontier(1, {});
    frontier.decisionAt = at(0);
    frontier.clockDomain = "local";
    // Revision 5 lies within the batch and after the decision, yet nothing comes out: without an
    // earlier cursor there is no telling what is new. The batch just sets the starting point at
    // revision 9.
    EXPECT_TRUE(frontier.sourceRecordsAfterDecision({record(5, at(1))}, "child:a", "k", 9, true, at(2)).empty());
    EXPECT_EQ(frontier.sourceCursors->at("child:a"), (DoneSourceCursor{"k", "", 9, at(2)}));
}

// Revision 50 is not past the cursor, 70 is at the decision second, 72 has no time, 74 is later
// than now and 81 is past the batch. Second 120 equals now and revision 80 equals the batch, and
// both are kept, so the upper bounds are inclusive.
TEST(DoneSourceIntake, handsOutRecordsStrictlyAfterTheCursorAndTheDecisionUpToTheBatchAndNow) {
    DoneActivityFrontier frontier = decided();
    const auto taken = frontier.sourceRecordsAfterDecision(
        {record(50, at(105)), record(51, at(105)), record(70, at(100)), record(71, at(101)), record(72, std::nullopt),
         record(73, at(120)), record(74, at(121)), record(80, at(110)), record(81, at(110))},
        "transcript", "e1", 80, true, at(120));
    EXPECT_EQ(revisions(taken), (std::vector<std::uint64_t>{51, 71, 73, 80}));
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front().domain, "transcript:e1");
    EXPECT_EQ(taken.front().originEpoch, "e1");
    EXPECT_EQ(frontier.sourceCursors->at("transcript").consumedThrough, 80u);
}

TEST(DoneSourceIntake, incomparableClocksHandOutNothingWhileTheCursorStillAdvances) {
    const struct {
        const char* name;
        bool localClock;
        std::optional<std::string> clockDomain;
        std::optional<TimePoint> decisionAt;
        int now;
    } cases[] = {
        {"remote session", false, "local", at(100), 120},
        {"no clock domain", true, std::nullopt, at(100), 120},
        {"no decision time", true, "local", std::nullopt, 120},
        {"now before the decision", true, "local", at(130), 120},
    };
    for (const auto& c : cases) {
        DoneActivityFrontier frontier = decided();
        frontier.clockDomain = c.clockDomain;
        frontier.decisionAt = c.decisionAt;
        EXPECT_TRUE(frontier.sourceRecordsAfterDecision({record(60, at(110))}, "transcript", "e1", 80, c.localClock,
                                                        at(c.now))
                        .empty())
            << c.name;
        // Moving on means record 60 is not kept for later: a following batch of the same epoch
        // starts after revision 80.
        EXPECT_EQ(frontier.sourceCursors->at("transcript"), (DoneSourceCursor{"e1", "", 80, at(c.now)})) << c.name;
    }
}

TEST(DoneSourceIntake, afterATruncationLaterRecordsCountInTheNewDomain) {
    DoneActivityFrontier frontier = decided();
    // Revision 20 is below the cursor's 50, so this empty batch alone starts a new generation and
    // leaves the cursor at 20.
    frontier.sourceRecordsAfterDecision({}, "transcript", "e1", 20, true, at(110));
    // Copied by value, because the next batch updates the stored cursor and the old generation is
    // needed for the comparison.
    const DoneSourceCursor cursor = frontier.sourceCursors->at("transcript");
    // Record 30 would have been behind the old cursor at 50, but it is past the restarted one at
    // 20. It comes out under the domain with the truncation suffix, and the generation stays the
    // same while revisions grow.
    const auto taken = frontier.sourceRecordsAfterDecision({record(30, at(111))}, "transcript", "e1", 40, true, at(112));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().domain, "transcript:e1" + cursor.generation);
    EXPECT_EQ(taken.front().originEpoch, cursor.originEpoch());
    EXPECT_EQ(frontier.sourceCursors->at("transcript").generation, cursor.generation);
}

TEST(DoneSourceIntake, armingKeepsTheGenerationForwardAndRetiresOnlyAChangedOriginEpoch) {
    DoneActivityFrontier frontier = decided();
    frontier.observe(DoneActivityEvidence{"transcript:e1", 45, DoneActivityKind::toolStart,
                                          DecisionRelation::afterDecision, "w", "e1", at(101), std::nullopt});
    // Arming accepts second 90 although the cursor stood at 100. The epoch is the same and the
    // revision rises, so the evidence seen so far is kept.
    frontier.armSource("transcript", "e1", 500, at(90));
    EXPECT_EQ(frontier.sourceCursors->at("transcript"), (DoneSourceCursor{"e1", "", 500, at(90)}));
    EXPECT_EQ(frontier.seen.count("transcript:e1"), 1u);
    // Revision 10 is far below 500, but with a new epoch that is no truncation: the generation
    // stays empty and the old domain is retired.
    frontier.armSource("transcript", "e2", 10, at(91));
    EXPECT_EQ(frontier.seen.count("transcript:e1"), 0u);
    EXPECT_EQ(frontier.sourceCursors->at("transcript").generation, "");
}
