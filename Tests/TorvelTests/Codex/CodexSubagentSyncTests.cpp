/*
 * A sync reads the rollout of a parent card and moves that card's existing rows to the state their
 * children last reported. The tests append records to a real file, start a sync and run the event
 * loop until isReading() is false, because the result lands only then. The fake host keeps the
 * cards in a map and counts the windows and landings it is handed. What a read found stays in
 * codexSubagentRecordsRead, which decides what the next sync does. The last test leaves files
 * aside and checks by byte offsets which windows the done engine may take.
 */
#include "Torvel/Codex/CodexSubagentSync.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

using testing::runEventLoopUntil;

// Gives one whole JSONL record with its closing newline, so calls can be joined into a single
// append. The item id comes from the kind alone: the "started" records of two children share the
// id "i-started" and differ by agent_thread_id.
std::string activity(const std::string& kind, const std::string& child, const std::string& stamp) {
    return R"({"timestamp":")" + stamp + R"(","type":"event_msg","payload":{"type":"item_completed","turn_id":"T","item":)"
           R"({"type":"SubAgentActivity","kind":")" + kind + R"(","agent_thread_id":")" + child + R"(","id":"i-)" + kind +
           "\"}}}\n";
}

// The feeds are only counted, not kept. Cards are handed out as copies, so a change reaches the
// map only through storeCard.
struct FakeSyncHost final : CodexSubagentSyncHost {
    std::map<std::string, SessionSnapshot> cards;
    int windows = 0;
    int doneFeeds = 0;
    int landings = 0;

    std::vector<std::pair<std::string, SessionSnapshot>> sessionPairs() const override { return {cards.begin(), cards.end()}; }
    std::optional<SessionSnapshot> card(const std::string& key) const override {
        const auto found = cards.find(key);
        return found == cards.end() ? std::nullopt : std::optional(found->second);
    }
    void storeCard(const std::string& key, const SessionSnapshot& card) override { cards.insert_or_assign(key, card); }
    void ingestProgressWindow(const TranscriptOriginWindow&, const std::string&) override { ++windows; }
    void ingestDoneOrigins(const TranscriptOriginWindow&, const std::string&) override { ++doneFeeds; }
    void landedChanges() override { ++landings; }
};

// A Codex parent card with one resting row "k" whose rollout the test writes.
struct Parent {
    // Members are initialised in the order they are declared: the folder must exist before the
    // rollout is written into it, and the host before the sync that is built on it.
    testing::TemporaryFolder folder{"codex-sync"};
    std::string rollout = folder.write("rollout.jsonl", "{\"type\":\"session_meta\",\"payload\":{}}\n");
    FakeSyncHost host;
    CodexSubagentSync sync{host};

    Parent() {
        SessionSnapshot card(timePointFromSecondsSince1970(0), TorvelClock::system());
        card.source = "codex";
        card.transcriptPath = rollout;
        // This clock stands at 0 seconds since 1970, far before the 2027 stamps of the appended
        // records.
        SubagentState row("k", "explorer", TorvelClock([] { return timePointFromSecondsSince1970(0); }));
        row.status = AgentActivity::idle;
        card.subagents.insert_or_assign("k", row);
        host.cards.insert_or_assign("p", card);
    }
    void append(const std::string& line) { std::ofstream(rollout, std::ios::app) << line; }
    // Looks the row up on each call, since storeCard assigns over the whole card and a reference
    // into its old rows may not outlive that.
    const SubagentState& row() { return host.cards.at("p").subagents.at("k"); }
    void syncAndLand() {
        sync.syncCodexSubagentsFromParentRollouts();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(runEventLoopUntil([&] { return !sync.isReading(); }));
    }
};

TEST(CodexSubagentSync, rowsFollowTheirChildrenInTheParentsRolloutAndNeverAppear) {
    Parent parent;
    parent.append(activity("started", "k", "2027-01-15T08:00:00Z") + activity("started", "stranger", "2027-01-15T08:00:01Z"));
    parent.syncAndLand();
    EXPECT_EQ(parent.row().status, AgentActivity::working);
    // The time is the record's own stamp, not the moment of the read.
    EXPECT_EQ(parent.row().lastEventAt, JSONLTailer::recordTimestamp("2027-01-15T08:00:00Z"));
    EXPECT_FALSE(parent.host.cards.at("p").subagents.contains("stranger")) << "rows are never made here";
    EXPECT_EQ(parent.host.landings, 1);
    EXPECT_EQ(parent.host.doneFeeds, 1) << "the whole file was read: the window continues nothing it skipped";

    // The next read continues where the last ended.
    parent.append(activity("completed", "k", "2027-01-15T08:05:00Z"));
    parent.syncAndLand();
    EXPECT_EQ(parent.row().status, AgentActivity::idle);
    const auto& memo = parent.sync.codexSubagentRecordsRead.at("p");
    // The memory keeps one latest record for each child id, so "completed" has taken the place of
    // "started".
    EXPECT_EQ(memo.latest.at("k").kind, "completed");

    // An unchanged file is answered from memory without a read.
    parent.host.cards.at("p").subagents.at("k").status = AgentActivity::working;
    // The row was just set to working by hand, against the remembered "completed". No read is
    // under way after this call, so the idle status can only come from the memory.
    EXPECT_TRUE(parent.sync.syncCodexSubagentsFromParentRollouts());
    EXPECT_FALSE(parent.sync.isReading());
    EXPECT_EQ(parent.row().status, AgentActivity::idle);

    // A removed card's memory goes with it.
    parent.host.cards.clear();
    parent.sync.syncCodexSubagentsFromParentRollouts();
    EXPECT_TRUE(parent.sync.codexSubagentRecordsRead.empty());
}

TEST(CodexSubagentSync, aTailThatNoLongerHoldsAChildsRecordForgetsItAndDoesNotFeedTheDoneEngine) {
    Parent parent;
    parent.append(activity("started", "k", "2027-01-15T08:00:00Z"));
    parent.syncAndLand();
    // More than the tail's worth of growth: the next read starts afresh at the tail.
    parent.append(std::string(CodexParentRollouts::tailBytes + 10, ' ') + "\n");
    // The growth is tailBytes + 11 bytes of blanks, newline included, so a tail of tailBytes ends
    // short of the "started" record and finds no activity at all.
    parent.syncAndLand();
    EXPECT_TRUE(parent.sync.codexSubagentRecordsRead.at("p").latest.empty());
    // The count still stands at 1 from the first sync: the second window was not fed, as the bytes
    // between the two reads were skipped.
    EXPECT_EQ(parent.host.doneFeeds, 1);
}

TEST(CodexSubagentSync, theDoneEngineTakesOnlyWindowsThatContinueItsCursor) {
    CodexParentRolloutTail tail;
    tail.window.epoch = "file:1";
    tail.tailStart = 100;
    // The window begins at byte 500, and the cursors below are measured against this number.
    tail.scanFrom = 500;
    tail.cachedValid = true;
    DoneActivityFrontier frontier;
    EXPECT_TRUE(CodexParentRollouts::feedsDoneEngine(tail, std::nullopt));
    EXPECT_TRUE(CodexParentRollouts::feedsDoneEngine(tail, frontier)) << "no cursors";
    // Consumed through 499 leaves one byte between the cursor and the window's start at 500.
    // Feeding it would let the engine pass over what it never saw; a cursor at exactly 500 joins
    // up.
    frontier.sourceCursors = std::map<std::string, DoneSourceCursor>{{"transcript", {"file:1", "", 499, {}}}};
    EXPECT_FALSE(CodexParentRollouts::feedsDoneEngine(tail, frontier)) << "a gap before this window";
    frontier.sourceCursors->at("transcript").consumedThrough = 500;
    EXPECT_TRUE(CodexParentRollouts::feedsDoneEngine(tail, frontier));
    frontier.sourceCursors->at("transcript").epoch = "file:2";
    frontier.sourceCursors->at("transcript").consumedThrough = 0;
    // Offsets compare only within one epoch. The cursor belongs to "file:2" and the window to
    // "file:1", so its 0 does not count as a gap.
    EXPECT_TRUE(CodexParentRollouts::feedsDoneEngine(tail, frontier)) << "another file's cursor";
    tail.cachedValid = false;
    EXPECT_FALSE(CodexParentRollouts::feedsDoneEngine(tail, frontier)) << "not contiguous";
    tail.tailStart = 0;
    DoneOriginRecord unattributed;
    unattributed.needsTurnContext = true;
    tail.window.records.push_back(unattributed);
    // The window now begins at byte 0, and with no frontier there is no cursor to compare, yet it
    // is refused while it holds a record that needs its turn context.
    EXPECT_FALSE(CodexParentRollouts::feedsDoneEngine(tail, std::nullopt));
}

} // namespace
} // namespace torvel
