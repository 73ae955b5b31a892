/*
 * Checks when new agent work takes back a card's done mark and when it leaves the mark alone. The
 * card's frontier carries the state: the decision, when it was made, and a cursor per source
 * telling how far that source was consumed. A first batch for a marked card only arms the
 * frontier, and later batches are judged against it. The class that ingests records and the one
 * that records decisions work over the same fake cards, so each sees what the other left there.
 */
#include "Torvel/Done/DoneOrigins.h"

#include "Support/TemporaryFolder.h"
#include "Torvel/Store/Cards/ManualDone.h"
#include "Torvel/Store/Cards/ManualDoneHost.h"
#include "TorvelCore/Status/Progress/ProgressFileSignature.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelTests/Store/FakeStoreCards.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

using testing::FakeStoreCards;

// The manual done over the test's cards; a done decision asks nothing else of the store.
class ManualDoneOverCards final : public ManualDoneHost {
public:
    // The parameter hides the member of the same name: the initialiser binds the member to the
    // caller's cards, not to itself.
    explicit ManualDoneOverCards(FakeStoreCards& shared) : shared(shared) {}

    StoreCards& cards() override { return shared; }
    // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be returned.
    bool toggleCardDone(const std::string&) override {
        ADD_FAILURE() << "no done toggle here";
        return false;
    }
    void recordDoneGesture(DoneRecordLog::Kind, const std::string&) override { ADD_FAILURE() << "no gesture here"; }
    void driverLog(const std::string&, StatusDriverLogCategory) override { ADD_FAILURE() << "no log here"; }
    void refreshDerivedState(TimePoint) override { ADD_FAILURE() << "no refresh here"; }
    void scheduleSave() override { ADD_FAILURE() << "no save here"; }

private:
    FakeStoreCards& shared;
};

// GoogleTest builds a fresh fixture for each test, so no card, mark or frontier carries over.
class DoneOriginsTest : public ::testing::Test {
protected:
    // Adds the card on first use and returns the same one afterwards; until a test calls this, the
    // card does not exist.
    SessionSnapshot& card(const std::string& id = "s1") {
        if (!cards.map.contains(id)) cards.addCard(id);
        return cards.map.at(id);
    }
    // Leaves the time of the work unset; a test that needs the record to count after a decision
    // sets it itself.
    static DoneOriginRecord work(std::uint64_t revision, std::string name,
                                 DoneActivityKind kind = DoneActivityKind::toolStart) {
        DoneOriginRecord record;
        record.revision = revision;
        record.kind = kind;
        record.work = std::move(name);
        return record;
    }
    // With timed false the stamp carries no time, the one difference the first progress check
    // relies on.
    ProgressOriginRecord progress(const std::string& domain, std::uint64_t sequence, bool timed = true) const {
        ProgressFact fact{ProgressChildKey{"claude", "agent-7", "born-1"}, "batch", "tool:1", ProgressFactKind::started,
                          ProgressStamp{domain, sequence, "id-" + std::to_string(sequence),
                                        timed ? std::optional(cards.nowValue) : std::nullopt},
                          std::nullopt};
        return ProgressOriginRecord{"s1", fact, std::nullopt, std::nullopt};
    }
    // Rebuilds the expected source name from the child key used in progress(). Base64 text has no
    // colon, so the parts stay separable, and the stamp domain is not among them.
    static std::string childSource() {
        return "child:" + Base64::encoded(bytesOf("claude")) + ":" + Base64::encoded(bytesOf("agent-7")) + ":" +
               Base64::encoded(bytesOf("born-1"));
    }

    // Must stay first: members are initialised in the order they are declared, and those below are
    // built from it.
    FakeStoreCards cards;
    DoneOrigins origins{cards};
    ManualDoneOverCards manualDoneHost{cards};
    ManualDone manualDone{manualDoneHost};
};

TEST_F(DoneOriginsTest, recordsForACardWithoutAFrontierArmOneOnlyWhenTheCardWasMarkedDone) {
    // No card exists yet, so this batch must pass without effect and without creating a frontier
    // for later.
    origins.ingestDoneOrigins({work(10, "tool:1")}, "s1", "epoch-a", 40, "transcript");
    card();
    origins.ingestDoneOrigins({work(10, "tool:1")}, "s1", "epoch-a", 40, "transcript");
    EXPECT_FALSE(card().doneActivityFrontier) << "no mark, no veto: nothing";

    card().manuallyDone = true;
    origins.ingestDoneOrigins({work(10, "tool:1")}, "s1", "epoch-a", 40, "transcript");
    ASSERT_TRUE(card().doneActivityFrontier);
    const DoneActivityFrontier& frontier = *card().doneActivityFrontier;
    // Zero, because the mark was set directly on the card and no decision was recorded through the
    // manual done.
    EXPECT_EQ(frontier.decision, 0u);
    EXPECT_EQ(frontier.clockDomain, "local");
    EXPECT_EQ(frontier.decisionAt, cards.nowValue);
    EXPECT_TRUE(frontier.seen.empty()) << "the records themselves are not looked at";
    ASSERT_TRUE(frontier.sourceCursors);
    EXPECT_EQ(frontier.sourceCursors->at("transcript").epoch, "epoch-a");
    // The cursor takes the end of the batch passed by the caller, 40, not the revision 10 of its
    // record.
    EXPECT_EQ(frontier.sourceCursors->at("transcript").consumedThrough, 40u);
    EXPECT_TRUE(card().manuallyDone);
}

TEST_F(DoneOriginsTest, newWorkAfterTheDecisionLiftsTheMarkButACompletionOrAnEmptyWorkDoesNot) {
    card().manuallyDone = true;
    // Even an empty batch arms the frontier, here with the cursor at 40 and the decision at the
    // current fake time.
    origins.ingestDoneOrigins({}, "s1", "epoch-a", 40, "transcript");
    ASSERT_TRUE(card().doneActivityFrontier);
    // Records count after the decision by their own time, on this computer's clock.
    cards.advance(10);
    const auto written = [&](DoneOriginRecord record) {
        // Armed at time T, the clock now stands at T+10, so the record is dated T+5: after the
        // decision, yet not in the future.
        record.occurredAt = addingSeconds(cards.nowValue, -5);
        return record;
    };

    // Revisions 50 and 55 both lie past the cursor at 40, so it is the completion and the empty
    // name that keep the mark, not their position.
    DoneOriginRecord completes = work(50, "tool:1");
    completes.completesTurn = true;
    origins.ingestDoneOrigins({written(completes), written(work(55, ""))}, "s1", "epoch-a", 60, "transcript");
    EXPECT_TRUE(card().manuallyDone) << "a completion is confirmed, never observed";

    // Set so the checks below can show that lifting the mark clears these two as well.
    card().turnEndSeen = true;
    card().sealVetoed = true;
    // Revision 70 is past the 60 already consumed and names real work, so this one lifts the mark
    // and moves the cursor to 80.
    origins.ingestDoneOrigins({written(work(70, "tool:2"))}, "s1", "epoch-a", 80, "transcript");
    EXPECT_FALSE(card().manuallyDone);
    EXPECT_FALSE(card().turnEndSeen);
    EXPECT_FALSE(card().sealVetoed);
    EXPECT_EQ(card().doneActivityFrontier->sourceCursors->at("transcript").consumedThrough, 80u);
}

TEST_F(DoneOriginsTest, childProgressGoesInOneBatchPerStampDomainUnderOneSourceName) {
    card().manuallyDone = true;
    origins.ingestDoneProgressRecords({progress("stream-a", 3, false)}, "s1");
    EXPECT_FALSE(card().doneActivityFrontier) << "a fact without a stamp time never reaches the frontier";

    // Given in falling order on purpose: taking the last record's revision would leave the cursor
    // at 4.
    origins.ingestDoneProgressRecords({progress("stream-a", 5), progress("stream-a", 4)}, "s1");
    ASSERT_TRUE(card().doneActivityFrontier);
    const auto& cursors = *card().doneActivityFrontier->sourceCursors;
    ASSERT_EQ(cursors.size(), 1u);
    EXPECT_EQ(cursors.at(childSource()).epoch, "stream-a");
    EXPECT_EQ(cursors.at(childSource()).consumedThrough, 5u) << "the batch ends at its largest revision";

    // Sequence 2 is lower than the 5 already consumed, but it belongs to another domain, so the
    // two numbers are not compared as one stream.
    origins.ingestDoneProgressRecords({progress("stream-b", 2)}, "s1");
    const auto& later = *card().doneActivityFrontier->sourceCursors;
    ASSERT_EQ(later.size(), 1u) << "the same child keeps its one source name";
    EXPECT_EQ(later.at(childSource()).epoch, "stream-b") << "a new domain is a new epoch of that source";
}

TEST_F(DoneOriginsTest, aDecisionKeepsSeenAndCursorsAndMovesTheTranscriptCursorToItsEnd) {
    testing::TemporaryFolder folder{"torvel-done-origins"};
    const std::string transcript = folder.path() + "/t.jsonl";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its size is read.
    std::ofstream(transcript) << "{\"type\":\"user\"}\n{\"type\":\"assistant\"}\n";
    card().manuallyDone = true;
    // Arms the frontier through a child source, so no transcript cursor exists until the decision
    // adds one.
    origins.ingestDoneOrigins({}, "s1", "old-epoch", 3, "child:x");
    // The key joins the source name and its epoch; the decision below must carry this entry over.
    card().doneActivityFrontier->seen["child:x:old-epoch"] = 9;
    card().transcriptPath = transcript;

    manualDone.recordDoneDecision(12, "s1");
    const DoneActivityFrontier& frontier = *card().doneActivityFrontier;
    EXPECT_EQ(frontier.decision, 12u);
    EXPECT_EQ(frontier.seen.at("child:x:old-epoch"), 9u);
    EXPECT_EQ(frontier.sourceCursors->at("child:x").epoch, "old-epoch");
    // The file has not changed since the decision, so a fresh read gives the epoch and size the
    // cursor should hold.
    const auto signature = ProgressFileSignature::read(transcript);
    ASSERT_TRUE(signature);
    EXPECT_EQ(frontier.sourceCursors->at("transcript").epoch, signature->epoch);
    EXPECT_EQ(frontier.sourceCursors->at("transcript").consumedThrough, signature->size);

    // No file is ever created at this path, so decision 13 has no size to read and must leave the
    // cursor where decision 12 put it.
    card().transcriptPath = folder.path() + "/gone.jsonl";
    manualDone.recordDoneDecision(13, "s1");
    EXPECT_EQ(card().doneActivityFrontier->sourceCursors->at("transcript").consumedThrough, signature->size)
        << "a transcript that cannot be inspected keeps its cursor";
}

} // namespace
} // namespace torvel
