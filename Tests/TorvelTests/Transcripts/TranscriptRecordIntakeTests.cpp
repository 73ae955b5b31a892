/*
 * Checks how the intake routes one transcript read and which marks it returns. A fake host stands
 * in for the card store: it answers the card lookups, logs the calls that reach it and applies a
 * scripted change to a parent's ledgers. A window goes to the session that was read, while
 * progress records go to the parents they name. The marks come from comparing a parent's ledgers
 * before and after its records are taken in, the first for a save and the second for a refresh.
 */
#include "Torvel/Transcripts/TranscriptRecordIntake.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace torvel {
namespace {

using Ledgers = TranscriptRecordIntake::Ledgers;
using Marks = TranscriptRecordIntake::Marks;

// Cards as the intake sees them, and a log of what reached the receivers.
class FakeRecordHost final : public TranscriptRecordIntakeHost {
public:
    // Keyed by card id. Progress ingestion changes these entries in place, so a later lookup
    // through the host sees the new ledgers.
    std::map<std::string, Ledgers> cards;
    std::map<std::string, std::string> providerIds;  // provider's session id -> card id
    // What one parent's ingestion does to its ledgers.
    std::function<void(Ledgers&)> progressChange = [](Ledgers&) {};
    // One string per call in arrival order, so comparing the whole vector checks the order as well
    // as the arguments.
    std::vector<std::string> calls;
    std::map<std::string, std::vector<std::string>> recordsByParent;  // the batches' work ids in order

    // Hands out a copy, so ledgers fetched before an ingestion keep their old values while
    // progressChange edits the card itself.
    std::optional<Ledgers> ledgers(const std::string& sessionId) const override {
        const auto found = cards.find(sessionId);
        return found == cards.end() ? std::nullopt : std::optional(found->second);
    }
    // Answers from providerIds alone and does not check that the card exists, so a caller can get
    // the id of a card for which ledgers() returns nothing.
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        const auto found = providerIds.find(providerSessionId);
        return found == providerIds.end() ? std::nullopt : std::optional(found->second);
    }
    void ingestProgressWindow(const TranscriptOriginWindow& window, const std::string& sessionId) override {
        calls.push_back("window " + sessionId + " " + window.epoch);
    }
    void ingestDoneOrigins(const std::vector<DoneOriginRecord>& records, const std::string& sessionId,
                           const std::string& epoch, std::uint64_t revision, const std::string& source) override {
        calls.push_back("origins " + sessionId + " " + epoch + " " + std::to_string(revision) + " " + source + " " +
                        std::to_string(records.size()));
    }
    // The parent must be a card id by now: cards.at throws for an id the store does not hold.
    // Records are noted before the change runs, and repeated calls for one parent append to the
    // same list.
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) override {
        calls.push_back("progress " + parentID);
        for (const ProgressOriginRecord& record : records) recordsByParent[parentID].push_back(record.fact->work);
        progressChange(cards.at(parentID));
    }
};

// Only the parent and the work id vary. The parent is written as the transcript names it, which
// may be a card id or a provider's session id.
ProgressOriginRecord progress(const std::string& parentID, const std::string& work) {
    ProgressFact fact{ProgressChildKey{"claude", "agent", "agent"}, "batch", work, ProgressFactKind::started,
                      ProgressStamp{"d", 1, "id", std::nullopt}, std::nullopt};
    return ProgressOriginRecord{parentID, fact, std::nullopt, std::nullopt};
}

// The cursor map must hold the "transcript" key, because the tests below advance that cursor
// through at(), which throws when the key is missing.
DoneActivityFrontier frontierWithCursor() {
    DoneActivityFrontier frontier(3, {});
    frontier.sourceCursors = std::map<std::string, DoneSourceCursor>{{"transcript", DoneSourceCursor{"e1", "", 5, {}}}};
    return frontier;
}

// The host has no card "gone", yet both calls are expected, the window before its origins. The
// window's 4096 arrives as the revision, and its two done records show up as the trailing count.
TEST(TranscriptRecordIntake, theWindowGoesToItsOwnCardAndFirstToTheProgressLedger) {
    FakeRecordHost host;
    TranscriptOriginWindow window{"epoch-1", 4096, {DoneOriginRecord{}, DoneOriginRecord{}}};
    const Marks marks = TranscriptRecordIntake::ingest(window, {}, "gone", host);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"window gone epoch-1", "origins gone epoch-1 4096 transcript 2"}))
        << "a card that went still hands the window on";
    EXPECT_EQ(marks, Marks{}) << "no parent changed: neither refresh nor save";

    FakeRecordHost none;
    // Without a window and without records the host must not be called for ingestion at all.
    TranscriptRecordIntake::ingest(std::nullopt, {}, "s1", none);
    EXPECT_TRUE(none.calls.empty());
}

TEST(TranscriptRecordIntake, progressGroupsReachTheirParentsByCardOrProviderId) {
    FakeRecordHost host;
    host.cards["parent"] = {};
    // The card id differs from the provider's id "thread", so a record naming "thread" finds this
    // card only through findSessionId.
    host.cards["codexapp:thread"] = {};
    host.providerIds["thread"] = "codexapp:thread";
    host.providerIds["stale"] = "removed";  // the lookup names a card the store no longer has
    // "parent" matches a card directly and "thread" resolves to "codexapp:thread". "nobody"
    // resolves to nothing, and "stale" resolves to "removed", which has no card, so w3 and w5 go
    // nowhere.
    TranscriptRecordIntake::ingest(std::nullopt,
                                   {progress("parent", "w1"), progress("thread", "w2"), progress("nobody", "w3"),
                                    progress("parent", "w4"), progress("stale", "w5")},
                                   "child", host);
    EXPECT_EQ(host.recordsByParent.at("parent"), (std::vector<std::string>{"w1", "w4"}))
        << "one group per parent, in the records' order";
    EXPECT_EQ(host.recordsByParent.at("codexapp:thread"), (std::vector<std::string>{"w2"}));
    EXPECT_EQ(host.recordsByParent.size(), 2u) << "records of no known parent are dropped";
}

// Expected marks read as save, then refresh. Equal ledgers ask for neither, and a change confined
// to a source cursor asks for a save alone, since nothing shown has moved.
TEST(TranscriptRecordIntake, aChangeAsksForASaveAndARefreshByWhatChanged) {
    const Ledgers empty;
    const Ledgers withProgress{SubagentProgress(ProgressScope::conversation, "conversation"), std::nullopt};
    const Ledgers withFrontier{std::nullopt, frontierWithCursor()};
    Ledgers cursorAdvanced = withFrontier;
    // Everything but the cursor stays equal to withFrontier, which isolates the one case where the
    // two marks differ.
    cursorAdvanced.frontier->sourceCursors->at("transcript").consumedThrough = 99;
    Ledgers decisionMoved = withFrontier;
    decisionMoved.frontier->decision = 4;
    Ledgers bothChanged = decisionMoved;
    bothChanged.progress = withProgress.progress;

    const struct {
        const char* name;
        Ledgers before;
        Ledgers after;
        Marks marks;
    } cases[] = {
        {"unchanged", withFrontier, withFrontier, {false, false}},
        {"progress appears", empty, withProgress, {true, true}},
        {"progress goes", withProgress, empty, {true, true}},
        {"progress and frontier", withFrontier, bothChanged, {true, true}},
        {"frontier shown differently", withFrontier, decisionMoved, {true, true}},
        {"only a cursor advanced", withFrontier, cursorAdvanced, {true, false}},
        {"frontier appears", empty, withFrontier, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TranscriptRecordIntake::marksForChange(c.before, c.after), c.marks);

        // The same rule judges a parent that the records changed.
        FakeRecordHost host;
        // The card starts at the case's before state and the callback overwrites it with after, so
        // ingest must reach the same marks as the direct call above by comparing the two itself.
        host.cards["parent"] = c.before;
        const Ledgers after = c.after;
        host.progressChange = [after](Ledgers& ledgers) { ledgers = after; };
        EXPECT_EQ(TranscriptRecordIntake::ingest(std::nullopt, {progress("parent", "w")}, "child", host), c.marks);
    }
}

// Taken alone, c would give {false, false}, b {true, false} and a {true, true}. The result for the
// whole read combines them, so a parent that changed nothing cannot clear a mark another one set.
TEST(TranscriptRecordIntake, aMarkOneParentSetStaysSetForTheRead) {
    FakeRecordHost host;
    host.cards["a"] = {std::nullopt, frontierWithCursor()};
    host.cards["b"] = {std::nullopt, frontierWithCursor()};
    host.cards["c"] = {std::nullopt, frontierWithCursor()};
    // a moves its decision (saved and shown), b only its cursor (saved), c stays as it was.
    host.progressChange = [&host](Ledgers& ledgers) {
        // The callback receives no parent id, so it recognises the card by address. This works
        // because the fake passes a reference into host.cards and not a copy.
        if (&ledgers == &host.cards.at("a")) ledgers.frontier->decision = 30;
        if (&ledgers == &host.cards.at("b")) ledgers.frontier->sourceCursors->at("transcript").consumedThrough = 50;
    };
    EXPECT_EQ(TranscriptRecordIntake::ingest(std::nullopt, {progress("c", "w"), progress("b", "w"), progress("a", "w")},
                                             "s", host),
              (Marks{true, true}));
}

} // namespace
} // namespace torvel
