/*
 * Checks how a Cline card gets its prompt and messages from the agent's session files, and how
 * often those files are read. The fixture answers each read from a queue of prepared sessions and
 * collects retries in a list in place of a timer, so a test sends a hook, looks at the card, then
 * runs the retries by hand. At a turn's end, a conversation written before the hook's timestamp is
 * out of date and leads to another read, until readsAtTurnEnd is reached or a later turn end takes
 * over.
 */
#include "Torvel/Persistence/ClinePromptBackfill.h"

#include "Torvel/Store/AppState.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <deque>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

// The same instant as the 20:58:21 timestamp in the hooks below. File times are given relative to
// it, so the two have to change together.
const TimePoint turnEnd = timePointFromSecondsSince1970(1'798'837'101);

// The store with Cline's session files and the retry timer in the test's hands.
class ClinePromptBackfillTest : public ::testing::Test {
protected:
    ClinePromptBackfillTest() {
        backfill().readSession = [this](const std::string& sessionId) -> std::optional<ClineSession> {
            reads.push_back(sessionId);
            if (files.empty()) return std::nullopt;
            ClineSession session = files.front();
            // The last session stays in the queue and answers every later read, so one entry
            // stands for files that never change. An empty queue means there are no session files.
            if (files.size() > 1) files.pop_front();
            return session;
        };
        // The delay is dropped: a retry runs when the test calls runPending, not after a wait.
        backfill().schedule = [this](double, std::function<void()> work) { pending.push_back(std::move(work)); };
    }

    ClinePromptBackfill& backfill() { return fixture.store->clinePromptBackfill(); }

    // One of the command-line agent's hooks as the bridge hands it on.
    void hook(const std::string& name, JSON fields = JSON::object()) {
        // Every hook carries the same session id, so all of them land on the one card that card()
        // returns.
        fields["session_id"] = "1798837059690_ebdno";
        fields["_source"] = "cline";
        fields["cwd"] = "/work/plainfolder";
        fixture.appState().handleEvent(AppStateTestStore::event(name, std::move(fields)));
    }
    void runPending() {
        std::vector<std::function<void()>> due;
        // Swapped out before running, because a retry may schedule the next one. That one goes
        // into the emptied list and waits for the next call, and the loop's own vector does not
        // change under it.
        due.swap(pending);
        for (const std::function<void()>& work : due) work();
    }
    const SessionSnapshot& card() { return fixture.store->sessionMap().at("1798837059690_ebdno"); }

    static ClineSession sessionFiles(std::string prompt, std::optional<TimePoint> written,
                              std::vector<ChatMessage> messages = {}) {
        ClineSession session;
        session.sessionId = "1798837059690_ebdno";
        session.prompt = std::move(prompt);
        session.messagesUpdatedAt = written;
        session.recentMessages = std::move(messages);
        return session;
    }

    AppStateTestStore fixture;
    std::deque<ClineSession> files;
    std::vector<std::string> reads;
    std::vector<std::function<void()>> pending;
};

} // namespace

// Cline rewrites the conversation just after the hook of the turn's end: until it has, the card
// keeps its prompt and the files are read again.
TEST_F(ClinePromptBackfillTest, aTurnsPromptLandsOnceTheConversationHoldsTheTurn) {
    files = {sessionFiles("first prompt", addingSeconds(turnEnd, -30)),
             sessionFiles("second prompt", addingSeconds(turnEnd, 0.004),
                   {ChatMessage(true, "first prompt"), ChatMessage(false, "one"), ChatMessage(true, "second prompt"),
                    ChatMessage(false, "two")})};
    hook("agent_start");
    ASSERT_EQ(card().lastUserPrompt, "first prompt") << "a card without a prompt takes the session's";
    // The read at agent_start took the first entry, so the out-of-date session is put in front
    // again. The new list copies files.back() before the assignment replaces the queue. The first
    // entry was written 30 seconds before the turn's end and forces a retry; the second, 4
    // milliseconds after it, is accepted.
    files = {sessionFiles("first prompt", addingSeconds(turnEnd, -30)), files.back()};
    hook("agent_end", {{"timestamp", "2027-01-01T20:58:21.000Z"}, {"last_assistant_message", "two"}});
    EXPECT_EQ(card().lastUserPrompt, "first prompt");
    ASSERT_EQ(pending.size(), 1u) << "the conversation did not hold the turn yet";
    runPending();
    EXPECT_EQ(card().lastUserPrompt, "second prompt");
    ASSERT_EQ(card().recentMessages.size(), 4u);
    EXPECT_EQ(card().recentMessages[2].text, "second prompt");
    EXPECT_EQ(card().lastAssistantMessage, "two");
    EXPECT_TRUE(pending.empty());

    // A card with its prompt is read again only at a turn's end.
    reads.clear();
    hook("agent_start");
    hook("tool_call", {{"tool_name", "run_commands"}});
    EXPECT_TRUE(reads.empty());
}

TEST_F(ClinePromptBackfillTest, aLaterTurnEndTakesOverAndTheReadsEnd) {
    // The only entry is older than either turn end and is never used up, so no read can succeed.
    files = {sessionFiles("old prompt", addingSeconds(turnEnd, -30))};
    hook("agent_end", {{"timestamp", "2027-01-01T20:58:21.000Z"}});
    ASSERT_EQ(pending.size(), 1u);
    hook("agent_start");
    hook("session_shutdown", {{"timestamp", "2027-01-01T20:58:41.000Z"}});
    // One retry belongs to each turn end. Both run in the next call, but only the later one may
    // read the files.
    ASSERT_EQ(pending.size(), 2u);
    reads.clear();
    runPending();
    EXPECT_EQ(reads.size(), 1u) << "the earlier turn's read gives way";
    // Counting starts at 2 because the later turn has been read twice, at its hook and in the
    // retry just run. The first of these came before reads was cleared, hence the limit less one
    // below. With a limit of 5, this loop would make reads 3, 4 and 5, leaving 4 in the list.
    for (int read = 2; read < ClinePromptBackfill::readsAtTurnEnd && !pending.empty(); ++read) runPending();
    EXPECT_TRUE(pending.empty()) << "a conversation that never holds the turn is not read for ever";
    EXPECT_EQ(reads.size(), static_cast<std::size_t>(ClinePromptBackfill::readsAtTurnEnd) - 1);
    EXPECT_EQ(card().lastUserPrompt, "old prompt");
}

// The editor extension keeps no session files of the command-line agent's kind.
TEST_F(ClinePromptBackfillTest, aCardWithoutSessionFilesIsReadOncePerTurnEnd) {
    // The queue is empty, so the reader finds no session. Unlike an out-of-date conversation, that
    // is final for this turn end and schedules no retry.
    hook("TaskComplete", {{"timestamp", "2027-01-01T20:58:21.000Z"}});
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(card().lastUserPrompt, std::nullopt);
}
