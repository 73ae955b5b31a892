/*
 * Checks how the JSON agent list becomes a Snapshot, which holds the records and a flag saying
 * whether every entry was usable. Trouble is handled at three levels: a document that is not a
 * JSON array gives a DecodeError, an entry without a usable identity is dropped and clears the
 * flag, and a bad optional field is left out while its entry stays. Sessions and background jobs
 * take their activity from different fields and different words.
 */
#include "TorvelCore/Claude/ClaudeAgentListDecode.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

using namespace torvel;
using ClaudeAgentList::Activity;
using ClaudeAgentList::DecodeError;
using ClaudeAgentList::Record;
using ClaudeAgentList::Snapshot;

namespace {

// Takes seconds, while the JSON carries startedAt in milliseconds.
TimePoint sinceEpoch(double seconds) { return timePointFromSecondsSince1970(seconds); }

Record session(std::string id) {
    Record record;
    record.sessionID = std::move(id);
    return record;
}

Record withPid(Record record, std::int32_t pid) {
    record.pid = pid;
    return record;
}

// processWaiting is separate from activity: a job's activity comes from "state", this flag from
// "status".
Record background(std::string id, Activity activity, bool processWaiting) {
    Record record;
    record.backgroundID = std::move(id);
    record.kind = "background";
    record.activity = activity;
    record.processWaiting = processWaiting;
    return record;
}

} // namespace

TEST(ClaudeAgentListDecode, readsEntriesAndTellsWhetherEveryOneWasUsable) {
    Record process;
    process.pid = 42;
    // The expected value for "startedAt": 1500. A pid identifies an entry only together with a
    // start, so {"pid": 42} alone is dropped.
    process.startedAt = sinceEpoch(1.5);
    Record busySession = session("s1");
    busySession.activity = Activity::working;

    const struct {
        const char* bytes;
        // A usable pid is a whole number from 1 to 2147483647: 42.0 passes as 42, while 42.5,
        // true, 0, 2147483648 and "42" are left out and the session id carries the entry. An id
        // with a leading space, a control character or a zero-width joiner is refused outright,
        // not trimmed. Two entries with the same id both stay.
        std::variant<Snapshot, DecodeError> expected;
    } cases[] = {
        {"[]", Snapshot{{}, true}},
        {"", DecodeError::parse},
        {"42", DecodeError::parse},
        {"[1,", DecodeError::parse},
        {"{}", DecodeError::expectedArray},
        {"[1, {}]", Snapshot{{}, false}},
        {R"([{"pid": 42}])", Snapshot{{}, false}},
        {R"([{"pid": 42, "startedAt": 1500}])", Snapshot{{process}, true}},
        {R"([{"pid": 42.0, "startedAt": 1500}])", Snapshot{{process}, true}},
        {R"([{"sessionId": "s1", "pid": 42.5}])", Snapshot{{session("s1")}, true}},
        {R"([{"sessionId": "s1", "pid": true}])", Snapshot{{session("s1")}, true}},
        {R"([{"sessionId": "s1", "pid": 0}])", Snapshot{{session("s1")}, true}},
        {R"([{"sessionId": "s1", "pid": 2147483648}])", Snapshot{{session("s1")}, true}},
        {R"([{"sessionId": "s1", "pid": "42"}])", Snapshot{{session("s1")}, true}},
        {R"([{"sessionId": "s1", "pid": 2147483647}])", Snapshot{{withPid(session("s1"), 2147483647)}, true}},
        {R"([{"sessionId": "s1", "startedAt": 0}, {"sessionId": "s1", "startedAt": "1500"}])",
         Snapshot{{session("s1"), session("s1")}, true}},
        {R"([{"sessionId": " s1"}])", Snapshot{{}, false}},
        {R"([{"sessionId": "s\u00071"}])", Snapshot{{}, false}},
        {R"([{"sessionId": "s\u200d1"}])", Snapshot{{}, false}},
        {R"([{"sessionId": "s1", "status": "busy"}])", Snapshot{{busySession}, true}},
        {R"([{"id": "j1", "kind": "background", "state": "busy"}])",
         Snapshot{{background("j1", Activity::unknown, false)}, true}},
        {R"([{"id": "j1", "kind": "background", "state": "working", "status": "waiting"}])",
         Snapshot{{background("j1", Activity::working, true)}, true}},
    };
    for (const auto& c : cases) {
        // Compares the variant as a whole, so an error in place of a snapshot fails as clearly as
        // a wrong record.
        EXPECT_EQ(ClaudeAgentList::decode(c.bytes), c.expected) << c.bytes;
    }
}

TEST(ClaudeAgentListDecode, mapsStateWordsByKind) {
    const struct {
        // Matched exactly and by case, so "Idle" is unknown. "busy" means working for a session
        // alone and "working" for a job alone; nullptr stands for an absent field.
        const char* word;
        Activity session;
        Activity background;
    } cases[] = {
        {nullptr, Activity::unknown, Activity::unknown},
        {"busy", Activity::working, Activity::unknown},
        {"working", Activity::unknown, Activity::working},
        {"waiting", Activity::waiting, Activity::waiting},
        {"blocked", Activity::waiting, Activity::waiting},
        {"idle", Activity::idle, Activity::idle},
        {"done", Activity::idle, Activity::idle},
        {"failed", Activity::idle, Activity::idle},
        {"stopped", Activity::idle, Activity::idle},
        {"Idle", Activity::unknown, Activity::unknown},
        {"thinking", Activity::unknown, Activity::unknown},
    };
    for (const auto& c : cases) {
        JSON sessionEntry = {{"sessionId", "s"}, {"kind", "interactive"}};
        JSON jobEntry = {{"id", "j"}, {"kind", "background"}};
        if (c.word) {
            sessionEntry["status"] = c.word;
            sessionEntry["state"] = "idle";  // a session's "state" is never read
            jobEntry["state"] = c.word;
        }
        const auto decoded = ClaudeAgentList::decode(JSON::array({sessionEntry, jobEntry}).dump());
        // std::get throws if decode returned an error, which fails the test. The reference stays
        // valid because decoded outlives it.
        const auto& records = std::get<Snapshot>(decoded).records;
        // Both entries must survive, even with an unknown word, before they are read by position.
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].activity, c.session) << (c.word ? c.word : "<none>");
        EXPECT_EQ(records[1].activity, c.background) << (c.word ? c.word : "<none>");
    }
}

TEST(ClaudeAgentListDecode, keepsTextFieldsAndCleansTheName) {
    const auto decoded = ClaudeAgentList::decode(R"([
        {"sessionId": "s1", "id": "j1", "cwd": "/work/app", "kind": "interactive", "startedAt": 1700000000000.5,
         "name": "  fix\tthe  bug\n", "status": "waiting", "extra": [1]},
        {"sessionId": "s2", "name": 7, "cwd": "", "kind": " background"},
        {"sessionId": "s3", "name": " \t "}
    ])");
    const auto& records = std::get<Snapshot>(decoded).records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].backgroundID, "j1");
    EXPECT_EQ(records[0].cwd, "/work/app");
    EXPECT_EQ(records[0].kind, "interactive");
    // The ends are trimmed and each inner run of white space becomes one space, the tab included.
    EXPECT_EQ(records[0].name, "fix the bug");
    EXPECT_EQ(records[0].startedAt, sinceEpoch(1700000000000.5 / 1000));  // the fraction kept
    // For a session, one "status" word sets both this flag and the activity.
    EXPECT_TRUE(records[0].processWaiting);
    EXPECT_EQ(records[0].activity, Activity::waiting);
    // A number is not turned into text, and the entry still stays because its session id is good.
    EXPECT_EQ(records[1].name, std::nullopt);
    EXPECT_EQ(records[1].cwd, std::nullopt);
    // " background" has a leading space and is refused rather than trimmed, unlike the name above.
    EXPECT_EQ(records[1].kind, std::nullopt);
    // Nothing is left after trimming, so the name is absent and not an empty string.
    EXPECT_EQ(records[2].name, std::nullopt);
}
