/*
 * Tests how the hook server rewrites a request's JSON so that an event of a subagent or plugin
 * session reaches another session's card. Most tests fill the intake's tables, pass a payload
 * through `routeSubsessionPayload` and compare the answer: the very bytes sent when nothing folds,
 * otherwise a payload with a new `session_id`. The intake also logs lookups, which tells a fold
 * that was never tried from one that found no card. The tables must be filled before the call,
 * because the server consults them while routing.
 */
#include "Torvel/HookServer/HookServer.h"
#include "TorvelTests/HookServer/RecordingHookIntake.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

constexpr const char* cursorParent = "0A1b2C3d-4e5F-6789-abcd-EF0123456789";

// Records what the fold asks of the store, and answers from the tables.
class AskingIntake : public testing::RecordingHookIntake {
public:
    // The arguments of one `findSessionId` call, kept together so that a test can compare them all
    // at once.
    struct ProcessQuery {
        std::optional<std::string> source;
        std::int64_t ppid = 0;
        std::optional<std::string> excluding;
        bool requireActive = true;
        bool operator==(const ProcessQuery&) const = default;
    };
    std::vector<ProcessQuery> processQueries;
    std::vector<std::string> rolloutReads;

    std::optional<std::string> findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                             const std::optional<std::string>& excluding,
                                             bool requireActive) override {
        // Logged before the lookup, so a query that finds no card is recorded too.
        processQueries.push_back({forSource, ppid, excluding, requireActive});
        return RecordingHookIntake::findSessionId(forSource, ppid, excluding, requireActive);
    }
    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) override {
        rolloutReads.push_back(path);
        return RecordingHookIntake::codexRolloutMeta(path);
    }
};

class SubsessionFolding : public ::testing::Test {
protected:
    // The fold's answer parsed back; a failed parse fails the test.
    JSON folded(const JSON& payload) {
        // The expectation below does not stop the test: after a failed parse the caller goes on
        // with a null JSON value, and its own expectations fail as well.
        const std::optional<JSON> parsed = JSONReading::parse(server.routeSubsessionPayload(payload.dump()));
        EXPECT_TRUE(parsed.has_value());
        return parsed.value_or(JSON());
    }

    // Makes the transcript at `path` belong to a helper thread. For a fold, `parentThread` must
    // also have an entry in `cardOfProvider`; without it the event stays with the child.
    void addHelperRollout(const std::string& path, const std::string& parentThread,
                          std::optional<std::string> agentType) {
        intake.rollouts[path] = {"/w", CodexThreadKind::helper({parentThread, std::move(agentType), "Nick"}), "codex"};
    }

    // Declared before the server, which is constructed from it, so it is built first and destroyed
    // last.
    AskingIntake intake;
    HookServer server{intake, [] { return std::vector<RemoteHost>{}; }};
};

// The tables hold a card for process 4242 and one for the parent thread, so a request that passes
// through does so because of its own content. Process 99 has no card, the quoted "4242" is a
// string and not a number, and one plugin event lacks its source.
TEST_F(SubsessionFolding, passesRequestsItDoesNotFoldThroughByteForByte) {
    intake.cardOfProcess[4242] = "card-1";
    intake.cardOfProvider["parent-thread"] = "card-P";
    intake.rollouts["/r/user.jsonl"] = {"/w", CodexThreadKind::user(), "codex"};
    const std::vector<std::string> requests = {
        // no marker at all, with spacing and number forms a re-serialisation would change
        "{ \"session_id\" : \"abc\",\n \"hook_event_name\":\"Stop\", \"n\": 1.50 }",
        // "codex" as a value of another key of another agent's event
        R"({"_source":"claude", "model" : "codex", "session_id":"s1", "transcript_path":"/r/user.jsonl"})",
        // a Codex event of a user thread
        R"({"_source":"codex","session_id":"s1","transcript_path":"/r/user.jsonl", "x": 1.0})",
        // a Codex event whose transcript is unknown to the store, or that names none
        R"({"_source":"codex","session_id":"s1","transcript_path":"/r/other.jsonl"})",
        R"({"_source":"codex","session_id":"s1"})",
        // plugin events without a card, a process id or a source
        R"({"_via_plugin":true,"_source":"opencode","_ppid":99,"session_id":"s1"})",
        R"({"_via_plugin":true,"_source":"opencode","_ppid":"4242","session_id":"s1"})",
        R"({"_via_plugin":true,"_ppid":4242,"session_id":"s1"})",
        // candidates that are no JSON object
        R"(["_via_plugin", 4242])",
        R"({"_via_plugin":true,"_source":"opencode","_ppid":4242)",
        // a Cursor main session
        R"({"_source":"cursor","session_id":"c1","transcript_path":"/home/me/.cursor/agent-transcripts/c1.jsonl"})",
    };
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        // Compared as text, not as parsed JSON: the spacing and a number such as 1.50 would not
        // survive parsing and dumping, though the two documents would be equal.
        EXPECT_EQ(server.routeSubsessionPayload(request), request);
    }
}

// The quoted word counts only where it is the whole value of a key, whichever key that is. Array
// elements, escaped quotes inside a text and a bare top-level string do not count. The case with
// "codex" first as a key and then as the source must still be found, so the search cannot stop at
// its first hit.
TEST_F(SubsessionFolding, recognisesCodexOnlyAsAQuotedValue) {
    struct Case {
        std::string bytes;
        bool carries;
    };
    const std::vector<Case> cases = {
        {R"({"_source":"codex"})", true},
        {"{\"_source\" :\n\t \"codex\"}", true},
        {R"({"anything":"codex"})", true},
        {R"({"codex":"claude"})", false},
        {R"({"_source":"claude","msg":"say \"codex\" now"})", false},
        {R"({"_source":"claude","tools":["codex", "codex"],"note":"x codex"})", false},
        {R"("codex")", false},
        {R"({"codex": 1, "_source" : "codex" })", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(HookServer::payloadCarriesCodexSourceValue(c.bytes), c.carries);
    }
    // With the word only inside a longer text the request is not even a candidate: no rollout is read.
    const std::string escaped =
        R"({"_source":"codex ","session_id":"s1","transcript_path":"/r/a.jsonl","msg":"\"codex\""})";
    // The source has a blank before its closing quote and the message has backslashes before its
    // inner quotes, so neither matches. The empty read log shows that the request was turned away
    // before the store was asked about its transcript.
    EXPECT_EQ(server.routeSubsessionPayload(escaped), escaped);
    EXPECT_TRUE(intake.rolloutReads.empty());
}

// Everything comes from the transcript path: the directory below `agent-transcripts` names the
// parent session, and the session id matching the file name becomes the agent id. No table is
// filled, so this fold needs no card. The parent id mixes upper and lower case to show that it is
// taken over unchanged.
TEST_F(SubsessionFolding, foldsACursorSubagentIntoItsParentSession) {
    const JSON payload = {{"_source", "cursor"},
                          {"session_id", "child-7"},
                          {"hook_event_name", "afterFileEdit"},
                          {"transcript_path", std::string("/home/me/.cursor/projects/p/agent-transcripts/") +
                                                  cursorParent + "/child-7.jsonl"}};
    const JSON result = folded(payload);
    EXPECT_EQ(result["session_id"], cursorParent);
    EXPECT_EQ(result["agent_id"], "child-7");
    EXPECT_EQ(result["agent_type"], "cursor-subagent");
    EXPECT_EQ(result["_cursor_subagent"], true);
    EXPECT_EQ(result["_cursor_subagent_session_id"], "child-7");
    EXPECT_EQ(result["hook_event_name"], "afterFileEdit");
}

// The lookup goes from the transcript path to its rollout, from there to the parent thread, and
// from that to the card: "/r/typed.jsonl" gives "parent-thread", which gives "card-P". The agent
// type is the payload's, then the thread's, then "default". Blank keys count as absent, but a key
// with content is kept as sent, so " own " does not lose its blanks.
TEST_F(SubsessionFolding, foldsACodexHelperThreadOntoTheCardOfItsParentThread) {
    intake.cardOfProvider["parent-thread"] = "card-P";
    addHelperRollout("/r/typed.jsonl", "parent-thread", "explorer");
    addHelperRollout("/r/untyped.jsonl", "parent-thread", std::nullopt);
    struct Case {
        std::string name;
        JSON payload;
        std::string agentId;
        std::string agentType;
    };
    const std::vector<Case> cases = {
        {"ids and type from the thread",
         {{"_source", "codex"}, {"session_id", "child-thread"}, {"transcript_path", "/r/typed.jsonl"}},
         "child-thread", "explorer"},
        {"camel-case session id, the payload's own agent keys win",
         {{"_source", "codex"}, {"sessionId", "child-thread"}, {"transcript_path", "/r/typed.jsonl"},
          {"agent_id", " own "}, {"agent_type", "worker"}},
         " own ", "worker"},
        {"blank agent keys and no thread type",
         {{"_source", "codex"}, {"session_id", "child-thread"}, {"transcript_path", "/r/untyped.jsonl"},
          {"agent_id", "  "}, {"agent_type", ""}},
         "child-thread", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JSON result = folded(c.payload);
        EXPECT_EQ(result["session_id"], "card-P");
        EXPECT_EQ(result["agent_id"], c.agentId);
        EXPECT_EQ(result["agent_type"], c.agentType);
    }
}

// The fold overwrites `session_id` with the card's, so the id the client sent survives only under
// `_sent_session_id`. Not every folded event gets that key: the plugin event sent as "plugin-own"
// further down is expected to lack it.
TEST_F(SubsessionFolding, keepsTheSentSessionIdOfAFoldedEvent) {
    intake.cardOfProvider["parent-thread"] = "card-P";
    addHelperRollout("/r/typed.jsonl", "parent-thread", "explorer");
    const JSON codex = folded({{"_source", "codex"}, {"session_id", "openclaw-7"}, {"transcript_path", "/r/typed.jsonl"}});
    EXPECT_EQ(codex["session_id"], "card-P");
    EXPECT_EQ(codex["agent_id"], "openclaw-7");
    EXPECT_EQ(codex["_sent_session_id"], "openclaw-7");

    intake.cardOfProcess[4242] = "card-1";
    const JSON plugin = folded({{"_via_plugin", true}, {"_source", "pi"}, {"_ppid", 4242}, {"session_id", "pi-abc"}});
    EXPECT_EQ(plugin["session_id"], "card-1");
    EXPECT_EQ(plugin["_sent_session_id"], "pi-abc");
}

// With no entry in `cardOfProvider` there is no card to address, so the request goes on unchanged.
// The single logged read shows that the fold got as far as the rollout and gave up only at the
// parent's card.
TEST_F(SubsessionFolding, leavesACodexHelperWhoseParentThreadHasNoCard) {
    addHelperRollout("/r/typed.jsonl", "parent-thread", "explorer");
    const std::string request = R"({"_source":"codex","session_id":"child-thread","transcript_path":"/r/typed.jsonl"})";
    EXPECT_EQ(server.routeSubsessionPayload(request), request);
    EXPECT_EQ(intake.rolloutReads, std::vector<std::string>{"/r/typed.jsonl"});
}

TEST_F(SubsessionFolding, addressesAPluginEventToTheCardTheStoreFindsForItsProcess) {
    intake.cardOfProcess[4242] = "card-1";
    // The source is sent with blanks and capitals and the process id as 4242.0, yet the store must
    // be asked for "opencode" and 4242.
    const JSON result = folded({{"_via_plugin", true}, {"_source", " OpenCode "}, {"_ppid", 4242.0},
                                {"session_id", "plugin-own"}, {"hook_event_name", "Stop"}});
    EXPECT_EQ(result["session_id"], "card-1");
    EXPECT_EQ(result["hook_event_name"], "Stop");
    EXPECT_FALSE(result.contains("_sent_session_id"));
    // The source is the normalised one, no card is excluded and an idle card qualifies: the store's
    // lookup applies the recency window and the ordering.
    ASSERT_EQ(intake.processQueries.size(), 1u);
    EXPECT_EQ(intake.processQueries[0], (AskingIntake::ProcessQuery{"opencode", 4242, std::nullopt, false}));
}

// A fraction is cut off, so 4242.9 asks for 4242. The largest signed 64-bit value must arrive
// exactly, which a detour through a double would not allow, as that rounds it up to 2^63. Numbers
// beyond the range, such as 2^64 - 1 or 1e300, and values that are not numbers lead to no query at
// all.
TEST_F(SubsessionFolding, readsThePluginProcessIdFromAnyNumber) {
    struct Case {
        std::string ppid;  // JSON text
        std::optional<std::int64_t> asked;
    };
    const std::vector<Case> cases = {
        {"4242", 4242},
        {"4242.9", 4242},
        {"-3", -3},
        {"9223372036854775807", INT64_MAX},
        {"18446744073709551615", std::nullopt},
        {"1e300", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppid);
        // The fixture is shared by all cases of the loop, so queries of the case before would
        // spoil the count.
        intake.processQueries.clear();
        const std::string request = R"({"_via_plugin":true,"_source":"qwen","session_id":"s","_ppid":)" + c.ppid + "}";
        EXPECT_EQ(server.routeSubsessionPayload(request), request);  // no card in the table
        if (c.asked) {
            ASSERT_EQ(intake.processQueries.size(), 1u);
            EXPECT_EQ(intake.processQueries[0].ppid, *c.asked);
        } else {
            EXPECT_TRUE(intake.processQueries.empty());
        }
    }
}

TEST_F(SubsessionFolding, sendsPluginEventsOfCodexToTheCodexFold) {
    intake.cardOfProcess[4242] = "card-1";
    intake.cardOfProvider["parent-thread"] = "card-P";
    addHelperRollout("/r/typed.jsonl", "parent-thread", "explorer");
    const std::string request =
        R"({"_via_plugin":true,"_source":"codex","_ppid":4242,"session_id":"child-thread","transcript_path":"/r/typed.jsonl"})";
    EXPECT_EQ(server.routeSubsessionPayload(request), request);
    EXPECT_TRUE(intake.processQueries.empty());
    EXPECT_TRUE(intake.rolloutReads.empty());
}

// The type in the payload and the one passed in are both blank, so "default" is used. The input is
// compared again afterwards because callers may still need it as it was sent.
TEST(SubsessionFoldingMerge, buildsTheParentAddressedCopyWithoutTouchingTheOriginal) {
    const JSON raw = {{"session_id", "pi-child"}, {"agent_type", " "}, {"other", 1}};
    const JSON merged = HookServer::codexMergedSubagentPayload(raw, "card-P", "pi-child", "  ");
    EXPECT_EQ(merged, (JSON{{"session_id", "card-P"}, {"agent_id", "pi-child"}, {"agent_type", "default"},
                            {"other", 1}, {"_sent_session_id", "pi-child"}}));
    EXPECT_EQ(raw["session_id"], "pi-child");
    // An array has no keys to set, so a payload that is no object comes back as it is.
    EXPECT_EQ(HookServer::codexMergedSubagentPayload(JSON::array({1}), "card-P", "c", "t"), JSON::array({1}));
}

} // namespace
} // namespace torvel
