/*
 * Feeds facts about child agents' work into a parent session card's progress ledger and checks the
 * entries that result. The input arrives as plain facts, as origin records, as sightings of a
 * child's presence or as a window of rollout records. The ledger is optional on the card and
 * appears with the first input that brings something, so tests assert that it exists before
 * reading it. The last two tests go through the store, where cards are found by id and removing a
 * card also clears state kept elsewhere.
 */
#include "Torvel/Claude/SubagentProgressIntake.h"

#include "Torvel/Claude/SubagentProgressCards.h"
#include "Torvel/Codex/CodexSubagentSync.h"
#include "Torvel/Codex/CodexSubagents.h"
#include "Torvel/Store/Hosts/StoreSubagentFoldingHost.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

using namespace torvel;
namespace Intake = SubagentProgressIntake;

namespace {

// Offsets from one fixed instant keep stamps reproducible, so whole entries can be compared for
// equality.
TimePoint at(double seconds) { return timePointFromSecondsSince1970(1'700'000'000 + seconds); }

SessionSnapshot parentCard(const std::string& source = "codex") {
    SessionSnapshot card(at(0), TorvelClock::system());
    card.source = source;
    return card;
}

// Equal arguments build equal facts, which the repeated-fact check relies on. For example,
// started("a", 1) carries work "w-a" and event "e1".
ProgressFact started(const std::string& child, std::uint64_t sequence) {
    return ProgressFact{{"claude", child, child}, "conversation", "w-" + child, ProgressFactKind::started,
                        ProgressStamp{"hooks", sequence, "e" + std::to_string(sequence), at(1)}, std::nullopt};
}

// The child id matches the key `thread` below, so tests can look up what these records produce.
// Passing nullopt for the turn or the time leaves that part out of the record.
DoneOriginRecord childRecord(std::uint64_t revision, std::optional<ProgressFactKind> kind,
                             std::optional<std::string> turn = "turn-1", std::optional<TimePoint> when = at(5)) {
    DoneOriginRecord record;
    record.revision = revision;
    record.kind = DoneActivityKind::childWork;
    record.childID = "thread-1";
    record.childKind = kind;
    record.occurredAt = when;
    record.work = std::move(turn);
    return record;
}

std::string turnPrefix(const std::string& turn) {
    // The turn is Base64 encoded, and that alphabet has no colon, so a turn's own text cannot be
    // confused with the separators. "turn-1" gives "parent-turn:dHVybi0x:".
    return "parent-turn:" + Base64::encoded(Bytes(turn.begin(), turn.end())) + ":";
}

const ProgressChildKey thread{"codex", "thread-1", "thread-1"};

} // namespace

TEST(SubagentProgressIntake, factsAndRecordsMakeAConversationLedgerOnlyWhenTheyBringSomething) {
    SessionSnapshot parent = parentCard("claude");
    // An empty batch reports no change and must not leave an empty ledger behind.
    EXPECT_FALSE(Intake::ingestProgress(parent, {}));
    EXPECT_FALSE(parent.subagentProgress);

    EXPECT_TRUE(Intake::ingestProgress(parent, {started("a", 1)}));
    ASSERT_TRUE(parent.subagentProgress);
    EXPECT_EQ(parent.subagentProgress->scope(), ProgressScope::conversation);
    EXPECT_EQ(parent.subagentProgress->batch(), "conversation");
    EXPECT_TRUE(parent.subagentProgress->entry({"claude", "a", "a"}));
    EXPECT_FALSE(Intake::ingestProgress(parent, {started("a", 1)})) << "a repeated fact changes nothing";

    // A human batch without its stamp begins nothing, but the record's fact still counts.
    ProgressOriginRecord record;
    // The differing parent id does not keep the fact out: it still lands in the card that was
    // passed in.
    record.parentID = "other";
    record.humanBatch = "turn-2";
    record.fact = started("b", 2);
    EXPECT_TRUE(Intake::ingestProgressRecords(parent, {record}));
    EXPECT_EQ(parent.subagentProgress->batch(), "conversation");
    EXPECT_TRUE(parent.subagentProgress->entry({"claude", "b", "b"}));
}

TEST(SubagentProgressIntake, presenceSeedsAChildOnceAndNeverChangesItsOutcome) {
    SessionSnapshot parent = parentCard();
    EXPECT_TRUE(Intake::observeProgressPresence(parent, "c-1", std::string("explorer"), false));
    // A copy, so the comparison after the second sighting would reveal a change to the held entry.
    const ProgressEntry seeded = *parent.subagentProgress->entry({"codex", "c-1", "c-1"});
    EXPECT_EQ(seeded.outcome, ProgressOutcome::unknown);
    // A child known just from being seen gets a work id made from its own id, as no turn or event
    // is at hand.
    EXPECT_EQ(seeded.work, "observed:c-1");
    EXPECT_EQ(seeded.typeLabel, "explorer");
    // The second sighting brings no label and the opposite flag, yet the label "explorer" and the
    // unknown outcome stay.
    EXPECT_FALSE(Intake::observeProgressPresence(parent, "c-1", std::nullopt, true));
    EXPECT_EQ(parent.subagentProgress->entry({"codex", "c-1", "c-1"}), seeded);

    SessionSnapshot assigned = parentCard();
    // A ledger scoped to an assignment takes in no sightings, even of a child it has no entry for.
    assigned.subagentProgress = SubagentProgress(ProgressScope::assignment, "task");
    EXPECT_FALSE(Intake::observeProgressPresence(assigned, "c-1", std::nullopt, true));
}

TEST(SubagentProgressIntake, aParentRolloutWindowRunsItsChildThreadsByTurn) {
    SessionSnapshot parent = parentCard();
    TranscriptOriginWindow quiet{"epoch-1", 100, {}};
    DoneOriginRecord tool;
    // A tool start says nothing about a child's progress, so the window is passed over as a whole.
    tool.kind = DoneActivityKind::toolStart;
    quiet.records.push_back(tool);
    EXPECT_FALSE(Intake::ingestProgressWindow(parent, quiet));
    EXPECT_FALSE(parent.subagentProgress) << "not even a baseline without progress in the window";

    TranscriptOriginWindow window{"epoch-1", 400, {}};
    DoneOriginRecord prompt;
    prompt.kind = DoneActivityKind::humanPrompt;
    // Revisions rise from the prompt at 10 to the resume at 40. The prompt opens batch "turn-1",
    // then started, stopped and resumed apply in turn and leave the child running.
    prompt.revision = 10;
    prompt.work = "turn-1";
    window.records.push_back(prompt);
    DoneOriginRecord start = childRecord(20, ProgressFactKind::started);
    // The event id becomes the tail of the work id, giving "parent-turn:dHVybi0x:item-7". The stop
    // and resume that follow carry no event id and stay on that same work.
    start.eventID = "item-7";
    window.records.push_back(start);
    window.records.push_back(childRecord(30, ProgressFactKind::stopped));
    // The resume has no time of its own and still counts.
    window.records.push_back(childRecord(40, ProgressFactKind::resumed, "turn-1", std::nullopt));
    EXPECT_TRUE(Intake::ingestProgressWindow(parent, window));
    EXPECT_EQ(parent.subagentProgress->batch(), "turn-1");
    const ProgressEntry running = *parent.subagentProgress->entry(thread);
    EXPECT_EQ(running.work, turnPrefix("turn-1") + "item-7");
    EXPECT_EQ(running.outcome, ProgressOutcome::running);
    EXPECT_FALSE(Intake::ingestProgressWindow(parent, window)) << "the same window again writes nothing";

    // A completion in the same turn closes the work its start opened.
    TranscriptOriginWindow later{"epoch-1", 600, {childRecord(500, ProgressFactKind::completed, "turn-1")}};
    // The record's revision 500 lies past the first window's 400. It names the turn but no event,
    // so the child's open work supplies the id.
    EXPECT_TRUE(Intake::ingestProgressWindow(parent, later));
    EXPECT_EQ(parent.subagentProgress->entry(thread)->work, turnPrefix("turn-1") + "item-7");
    EXPECT_EQ(parent.subagentProgress->entry(thread)->outcome, ProgressOutcome::completed);
}

TEST(SubagentProgressIntake, aCompletionOfAListedChildWithoutAnEntrySeedsItFirst) {
    SessionSnapshot parent = parentCard();
    // The child is listed on the card but has no ledger entry, so the completion has nothing to
    // close until one is seeded.
    parent.subagents.insert_or_assign("thread-1", SubagentState("thread-1", "worker", TorvelClock::system()));
    parent.subagentProgress = SubagentProgress(ProgressScope::conversation, "conversation");
    const TranscriptOriginWindow window{"epoch-1", 90, {childRecord(80, ProgressFactKind::completed, std::nullopt)}};
    EXPECT_TRUE(Intake::ingestProgressWindow(parent, window));
    const ProgressEntry done = *parent.subagentProgress->entry(thread);
    // With no turn in the record, the ledger's batch takes its place in the prefix, and "observed"
    // stands where an event id would be.
    EXPECT_EQ(done.work, turnPrefix("conversation") + "observed");
    EXPECT_EQ(done.outcome, ProgressOutcome::completed);
}

TEST(SubagentProgressIntake, aCodexChildThreadsOwnPromptBeginsNoBatch) {
    SessionSnapshot child = parentCard();
    // This field marks the card as a child thread. A prompt like the one that opened batch
    // "turn-1" on the parent card leaves the batch at "conversation" here.
    child.codexParentThreadId = "root";
    DoneOriginRecord prompt;
    prompt.kind = DoneActivityKind::humanPrompt;
    prompt.revision = 10;
    prompt.work = "turn-1";
    Intake::ingestProgressWindow(child, TranscriptOriginWindow{"e", 20, {prompt}});
    ASSERT_TRUE(child.subagentProgress);
    EXPECT_EQ(child.subagentProgress->batch(), "conversation");
}

TEST(SubagentProgressIntake, theFoldingPassesSeeChildSessionsIntoTheParentCardsLedger) {
    torvel::testing::AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    fixture.addCard("parent").source = "codex";
    StoreSubagentFoldingHost host(store);
    const ProgressChildKey child{"codex", "c-1", "c-1"};

    host.observeProgressPresence("c-1", "explorer", "parent", false);
    // Looks the card up afresh on each call, so every check sees the store's current state. It
    // dereferences the ledger, hence the assertion that one exists before the first call.
    const auto entry = [&] { return store.sessionMap().at("parent").subagentProgress->entry(child); };
    ASSERT_TRUE(store.sessionMap().at("parent").subagentProgress);
    ASSERT_TRUE(entry());
    EXPECT_EQ(entry()->outcome, ProgressOutcome::unknown);
    EXPECT_EQ(entry()->typeLabel, "explorer");
    host.observeProgressPresence("c-1", std::nullopt, "parent", true);
    EXPECT_EQ(entry()->outcome, ProgressOutcome::unknown) << "presence never changes a held child";
    // A sighting for a parent the store does not hold is dropped and must not create a card under
    // that id.
    host.observeProgressPresence("c-2", std::nullopt, "gone", true);
    EXPECT_FALSE(store.sessionMap().contains("gone"));

    store.subagentProgressCards().ingestProgress({started("a", 1)}, "parent");
    EXPECT_TRUE(store.sessionMap().at("parent").subagentProgress->entry({"claude", "a", "a"}));

    // Planted by hand to have something to clear. The refresh drops it although the card still has
    // a ledger with entries.
    store.sessions().at("parent").subagentProgressPresentation = SubagentProgress(ProgressScope::conversation, "x");
    store.subagentProgressCards().refreshProgressPresentation();
    EXPECT_FALSE(store.sessionMap().at("parent").subagentProgressPresentation);
}

TEST(SubagentProgressIntake, aRemovedCardTakesItsRolloutReadMemoWithIt) {
    torvel::testing::AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    fixture.addCard("gone").source = "codex";
    fixture.addCard("kept").source = "codex";
    // Bound by reference, so the checks after the removal look at the live memo and not at an
    // earlier copy.
    auto& memo = store.codexSubagents().codexSubagentSync().codexSubagentRecordsRead;
    memo["gone"].originEnd = 10;
    memo["kept"].originEnd = 20;
    // The erase has to be by card id: the memo of "kept" must survive with its position 20.
    store.removeSession("gone", StatusRemovalReason::cardWithdrawn);
    EXPECT_FALSE(memo.contains("gone"));
    EXPECT_EQ(memo.at("kept").originEnd, 20u);
}
