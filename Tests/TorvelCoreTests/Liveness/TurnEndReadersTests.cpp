/*
 * Checks how the end of an agent's turn is read from the last part of its transcript, and when a
 * quiet app card is worth such a read. Three readers, one per transcript format, take text and
 * return the latest turn end or nothing. The memo test replaces them with callbacks, so it covers
 * just the timing, the conditions on the card and the number of reads. All instants are fixed, so
 * no test waits for real time to pass.
 */
#include "TorvelCore/Liveness/TurnEndReaders.h"

#include "TorvelCore/Liveness/NativeAppTurnEndMemo.h"

#include "TorvelCore/Support/InternetDateTime.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// The parse result is dereferenced unchecked, so pass only text that parses. Fractions of a second
// are added by the cases with chrono.
TimePoint at(const char* text) { return *InternetDateTime::parse(text, false); }

// Ends in a newline, so calls can be joined with + into a tail of several records.
std::string codexLine(const char* type, const char* stamp) {
    return std::string(R"({"type":"event_msg","timestamp":")") + stamp + R"(","payload":{"type":")" + type + "\"}}\n";
}

} // namespace

// The flag in the answer is true for turn_aborted and turn_failed and false for task_complete. A
// later time replaces an earlier one, but an equal time does not, so a failure and a completion at
// 09:00:00 give the failure that stands first. Offsets are honoured: 10:00 at +01:00 is 09:00 UTC.
TEST(TurnEndReaders, readsCodexTerminalTurnsFromARolloutTail) {
    struct Case {
        const char* name;
        std::string tail;
        std::optional<CodexTurnEnd> answer;
    };
    // A tail may start in the middle of a record, so the first row opens with a broken line and a
    // blank one; both must be skipped without losing the records after them.
    const std::vector<Case> cases = {
        {"aborted last", "cut off line\"}\n\n" + codexLine("task_complete", "2025-01-31T09:00:00Z") +
                             codexLine("turn_aborted", "2025-01-31T09:05:00.250Z"),
         CodexTurnEnd{at("2025-01-31T09:05:00Z") + std::chrono::milliseconds(250), true}},
        {"completed after an abort", codexLine("turn_aborted", "2025-01-31T09:00:00Z") + codexLine("task_complete", "2025-01-31T09:01:00Z"),
         CodexTurnEnd{at("2025-01-31T09:01:00Z"), false}},
        {"same time: the earlier line wins", codexLine("turn_failed", "2025-01-31T09:00:00Z") + codexLine("task_complete", "2025-01-31T09:00:00Z"),
         CodexTurnEnd{at("2025-01-31T09:00:00Z"), true}},
        {"other payload types do not count", codexLine("agent_message", "2025-01-31T09:00:00Z"), std::nullopt},
        {"unparsable time", codexLine("task_complete", "yesterday"), std::nullopt},
        {"offset time", codexLine("task_complete", "2025-01-31T10:00:00+01:00"), CodexTurnEnd{at("2025-01-31T09:00:00Z"), false}},
        {"not an event_msg", R"({"type":"response_item","timestamp":"2025-01-31T09:00:00Z","payload":{"type":"task_complete"}})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnEndReaders::codexLatestTerminalTurnEnd(c.tail), c.answer) << c.name;
}

// A turn ends with a Stop or SessionEnd hook or with an assistant message that holds text.
// hookEvent is looked at before hookName, so a PostToolUse event is not rescued by a hookName of
// Stop. A message with just a tool call leaves the turn open.
TEST(TurnEndReaders, readsQoderStopsAndAnsweredMessages) {
    struct Case {
        const char* name;
        std::string tail;
        std::optional<TimePoint> answer;
    };
    // The last row puts the 09:09 record before the 09:01 one: the greatest timestamp wins, not
    // the last line.
    const std::vector<Case> cases = {
        {"hookName Stop", R"({"type":"progress","timestamp":"2025-01-31T09:00:00Z","data":{"hookName":"Stop"}})", at("2025-01-31T09:00:00Z")},
        {"hookEvent wins over hookName", R"({"type":"progress","timestamp":"2025-01-31T09:00:00Z","data":{"hookEvent":"PostToolUse","hookName":"Stop"}})", std::nullopt},
        {"SessionEnd", R"({"type":"progress","timestamp":"2025-01-31T09:00:00.5Z","data":{"hookEvent":"SessionEnd"}})", at("2025-01-31T09:00:00Z") + std::chrono::milliseconds(500)},
        {"assistant text", R"({"type":"assistant","timestamp":"2025-01-31T09:00:00Z","message":{"role":"assistant","content":[{"type":"text","text":"done"}]}})", at("2025-01-31T09:00:00Z")},
        {"assistant tool use only", R"({"type":"assistant","timestamp":"2025-01-31T09:00:00Z","message":{"role":"assistant","content":[{"type":"tool_use","name":"Bash"}]}})", std::nullopt},
        {"assistant without role", R"({"type":"assistant","timestamp":"2025-01-31T09:00:00Z","message":{"content":"hi"}})", std::nullopt},
        {"no timestamp", R"({"type":"progress","data":{"hookName":"Stop"}})", std::nullopt},
        {"latest of two",
         R"({"type":"progress","timestamp":"2025-01-31T09:09:00Z","data":{"hookName":"Stop"}})"
         "\n"
         R"({"type":"progress","timestamp":"2025-01-31T09:01:00Z","data":{"hookName":"Stop"}})",
         at("2025-01-31T09:09:00Z")},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnEndReaders::qoderLatestTerminalTurnTimestamp(c.tail), c.answer) << c.name;
}

TEST(TurnEndReaders, readsCodeBuddyCompletedMessagesInMilliseconds) {
    struct Case {
        const char* name;
        std::string tail;
        std::optional<TimePoint> answer;
    };
    const std::vector<Case> cases = {
        {"integer milliseconds", R"({"type":"message","role":"assistant","status":"completed","content":"ok","timestamp":1738314000250})",
         at("2025-01-31T09:00:00Z") + std::chrono::milliseconds(250)},
        {"fractional milliseconds", R"({"type":"message","role":"assistant","status":"completed","content":"ok","timestamp":1738314000000.0})",
         at("2025-01-31T09:00:00Z")},
        {"still streaming", R"({"type":"message","role":"assistant","status":"in_progress","content":"ok","timestamp":1738314000000})", std::nullopt},
        {"text timestamp", R"({"type":"message","role":"assistant","status":"completed","content":"ok","timestamp":"1738314000000"})", std::nullopt},
        {"no text", R"({"type":"message","role":"assistant","status":"completed","content":[],"timestamp":1738314000000})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnEndReaders::codeBuddyLatestTerminalTurnTimestamp(c.tail), c.answer) << c.name;
}

TEST(NativeAppTurnEndMemo, readsAQuietWorkingAppCardOncePerLastActivity) {
    const TimePoint now = at("2025-01-31T09:10:00Z");
    const TorvelClock clock([now] { return now; });
    // A card that meets the conditions for a read apart from its quiet time, which is counted back
    // from now. The later cases each spoil one of those conditions.
    const auto appCard = [&](double quietSeconds) {
        SessionSnapshot card(std::nullopt, clock);
        card.source = "qoder";
        card.termBundleId = "com.qoder.ide";
        card.status = AgentActivity::working;
        card.lastActivity = addingSeconds(now, -quietSeconds);
        return card;
    };
    using Reading = std::optional<NativeAppTurnEndReading>;
    struct Case {
        const char* name;
        SessionSnapshot card;
        bool monitored;
        // nullopt means that the callback finds no finished turn at all, while 0 means one that
        // ended exactly at the last activity.
        std::optional<double> finishedBeforeActivity;  // seconds before the last activity
        Reading reading;
    };
    std::vector<Case> cases;
    // Limits on both sides: reading starts at 3 s of quiet, inclusive, and a turn end may lie up
    // to 1 s before the last activity, so 1.5 s is too old. Without a turn end, silence is
    // concluded after more than 30 s, so 30 gives nothing and 31 gives silence.
    cases.push_back({"quiet 2 s: not read yet", appCard(2), true, 0, std::nullopt});
    cases.push_back({"quiet 3 s, turn finished at its last activity", appCard(3), true, 0, NativeAppTurnEndReading::marker});
    cases.push_back({"a turn 1 s before the last activity still counts", appCard(3), true, 1, NativeAppTurnEndReading::marker});
    cases.push_back({"an older turn is not this one's", appCard(3), true, 1.5, std::nullopt});
    cases.push_back({"no turn, quiet 30 s", appCard(30), true, std::nullopt, std::nullopt});
    cases.push_back({"no turn, quiet past 30 s", appCard(31), true, std::nullopt, NativeAppTurnEndReading::silence});
    cases.push_back({"not watched", appCard(60), false, 0, std::nullopt});
    // From here on the quiet time is 60 s and a turn end is on offer, so the missing answer can
    // come only from the one field changed.
    Case withTool{"a tool in hand", appCard(60), true, 0, std::nullopt};
    withTool.card.currentTool = "Bash";
    cases.push_back(withTool);
    Case describing{"a tool description", appCard(60), true, 0, std::nullopt};
    describing.card.toolDescription = "Running tests";
    cases.push_back(describing);
    Case idle{"not working", appCard(60), true, 0, std::nullopt};
    idle.card.status = AgentActivity::idle;
    cases.push_back(idle);
    Case terminal{"a terminal card", appCard(60), true, 0, std::nullopt};
    // Without a bundle id the card no longer counts as an app card.
    terminal.card.termBundleId.reset();
    cases.push_back(terminal);
    Case claude{"Claude sends its own turn ends", appCard(60), true, 0, std::nullopt};
    claude.card.source = "claude";
    cases.push_back(claude);

    for (const Case& test : cases) {
        // A new memo for each case. They share the key "s" and several share the last activity, so
        // one memo could answer a case from an earlier one.
        NativeAppTurnEndMemo memo;
        const auto finished = [&](const std::string&, const SessionSnapshot& card) -> std::optional<TimePoint> {
            if (!test.finishedBeforeActivity) return std::nullopt;
            return addingSeconds(card.lastActivity, -*test.finishedBeforeActivity);
        };
        EXPECT_EQ(memo.reading("s", test.card, test.monitored, now, finished), test.reading) << test.name;
    }

    NativeAppTurnEndMemo memo;
    int reads = 0;
    const auto counting = [&](const std::string&, const SessionSnapshot&) -> std::optional<TimePoint> {
        ++reads;
        return std::nullopt;
    };
    SessionSnapshot card = appCard(10);
    // The ticks find the card 10, 13 and 16 s quiet, each long enough for a read, yet the first
    // empty answer is kept and the callback is not asked again.
    for (int tick = 0; tick < 3; ++tick) memo.reading("s", card, true, addingSeconds(now, 3.0 * tick), counting);
    EXPECT_EQ(reads, 1) << "one transcript read while the last activity stands";
    // Still 5 s quiet, above the 3 s limit, so the changed last activity is what brings the second
    // read.
    card.lastActivity = addingSeconds(now, -5);
    memo.reading("s", card, true, now, counting);
    EXPECT_EQ(reads, 2) << "new activity: read again";

    // Entries are kept by session id: the map holds the same card under another id, and "s" is
    // dropped all the same.
    memo.prune({{"other", card}});
    EXPECT_TRUE(memo.entries().empty()) << "a card gone from the store is forgotten";
}
