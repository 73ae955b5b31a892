/*
 * Checks the evidence that single transcript lines give about work being started, continued or
 * finished. Each line is scanned with a context that names an epoch and a base position, and the
 * records are compared by kind, by the work they belong to and by their flags. The last test uses
 * a different context, under which the turn events of a child become progress records addressed to
 * its parent. Without the matching context the scan collects neither sort.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Each line's records, with the line ending at `base` plus its length and newline.
std::vector<DoneOriginRecord> origins(const std::string& line, std::optional<std::string> turn = std::nullopt,
                                      std::uint64_t base = 1000) {
    const auto result =
        JSONLTailer::scanLines(line + "\n", std::move(turn), {}, std::nullopt, TranscriptOriginContext{"E", base});
    // A missing window and an empty one both come back as an empty list. To tell them apart a test
    // has to call scanLines itself, as the check without a context does.
    return result.delta.originWindow ? result.delta.originWindow->records : std::vector<DoneOriginRecord>{};
}

// The defaults are expectations too: a case that leaves the flags out demands a record that
// completes no turn and has needsTurnContext unset.
struct Expected {
    DoneActivityKind kind;
    std::optional<std::string> work;
    bool completesTurn = false;
    std::optional<bool> needsTurnContext = std::nullopt;
};

void expectRecords(const std::vector<DoneOriginRecord>& records, const std::vector<Expected>& expected,
                   const std::string& name) {
    // Ends this helper before the loop can index past a shorter list. The caller goes on with its
    // next case.
    ASSERT_EQ(records.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(records[i].kind, expected[i].kind) << name << " #" << i;
        EXPECT_EQ(records[i].work, expected[i].work) << name << " #" << i;
        EXPECT_EQ(records[i].completesTurn, expected[i].completesTurn) << name << " #" << i;
        EXPECT_EQ(records[i].needsTurnContext, expected[i].needsTurnContext) << name << " #" << i;
    }
}

} // namespace

TEST(JSONLTailerOriginRecords, claudeCodeLinesGiveDoneEvidence) {
    using K = DoneActivityKind;
    const std::string prompt = R"({"type":"user","uuid":"U","parentUuid":"P","message":{"content":"Go"}})";
    const auto records = origins(prompt);
    expectRecords(records, {{K::humanPrompt, "human:U"}, {K::refresh, std::nullopt}}, "prompt");
    // A revision is the position just after the newline of the line: 1000 + 70 + 1 = 1071 here.
    EXPECT_EQ(records[0].revision, 1000 + prompt.size() + 1);
    // The ids of the line travel on the refresh record, which names no work of its own.
    EXPECT_EQ(records[1].causalID, "U");
    EXPECT_EQ(records[1].causalParentID, "P");

    struct Case {
        const char* name;
        std::string line;
        std::vector<Expected> expected;
    };
    const std::string noId = R"({"type":"user","message":{"content":"Go"}})";
    // The work of a tool start is the prompt id if the line has one, otherwise "tool:" and the
    // call id. A prompt without ids is named after its end position: 42 bytes and a newline from
    // 1000 give "human:record:1043". A tool result counts only through its ids, so without them it
    // leaves nothing. Synthetic, failed, sidechain and meta lines give no record even though they
    // carry ids.
    const Case cases[] = {
        {"prompt without ids", noId, {{K::humanPrompt, "human:record:" + std::to_string(1000 + noId.size() + 1)}}},
        {"tool result with ids", R"({"type":"user","uuid":"U","parentUuid":"P","message":{"content":[{"type":"tool_result"}]}})",
         {{K::refresh, std::nullopt}}},
        {"tool result without ids", R"({"type":"user","message":{"content":[{"type":"tool_result"}]}})", {}},
        {"tools and a turn end",
         R"({"type":"assistant","promptId":"Q","message":{"stop_reason":"end_turn","content":[{"type":"tool_use","id":"a"},{"type":"tool_use","id":"b"}]}})",
         {{K::toolStart, "Q"}, {K::toolStart, "Q"}, {K::refresh, "Q", true}}},
        {"tool without a prompt id", R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"a"}]}})",
         {{K::toolStart, "tool:a"}}},
        {"synthetic reply", R"({"type":"assistant","uuid":"U","parentUuid":"P","message":{"model":"<synthetic>","content":"x"}})", {}},
        {"error reply", R"({"type":"assistant","error":"rate_limit","uuid":"U","parentUuid":"P","message":{"content":"x"}})", {}},
        {"sidechain", R"({"type":"user","isSidechain":true,"uuid":"U","parentUuid":"P","message":{"content":"Go"}})", {}},
        {"meta", R"({"type":"user","isMeta":true,"uuid":"U","parentUuid":"P","message":{"content":"Go"}})", {}},
    };
    for (const Case& c : cases) expectRecords(origins(c.line), c.expected, c.name);
    EXPECT_FALSE(JSONLTailer::scanLines(prompt + "\n", std::nullopt, {}).delta.originWindow)
        << "without an origin context nothing is collected";
}

TEST(JSONLTailerOriginRecords, codexLinesGiveDoneEvidence) {
    using K = DoneActivityKind;
    struct Case {
        const char* name;
        std::string line;
        // The turn already running when the line is read, for lines that name none.
        std::optional<std::string> turn;
        std::vector<Expected> expected;
    };
    const auto event = [](const std::string& payload) { return R"({"type":"event_msg","payload":)" + payload + "}"; };
    // The work is the turn of the event or, for a call, the running turn. If there is neither, a
    // call falls back to "tool:c1" and a started child to its item id "i", both marked as needing
    // turn context. The completed child also goes by "i" but carries no such mark. An abort with
    // an empty turn id gives nothing.
    const Case cases[] = {
        {"task started", event(R"({"type":"task_started","turn_id":"T"})"), std::nullopt, {{K::autonomousStart, "T"}}},
        {"task complete", event(R"({"type":"task_complete","turn_id":"T"})"), std::nullopt, {{K::refresh, "T", true}}},
        {"aborted with an empty turn", event(R"({"type":"turn_aborted","turn_id":""})"), std::nullopt, {}},
        {"call outside a turn", R"({"type":"response_item","payload":{"type":"function_call","name":"shell","call_id":"c1"}})",
         std::nullopt, {{K::toolStart, "tool:c1", false, true}}},
        {"call inside a turn", R"({"type":"response_item","payload":{"type":"custom_tool_call","name":"exec","call_id":"c1"}})",
         "T", {{K::toolStart, "T"}}},
        {"plain user message", event(R"({"type":"user_message","message":"hi","kind":"plain","id":"m"})"), std::nullopt,
         {{K::humanPrompt, "human:m"}}},
        {"other kind", event(R"({"type":"user_message","message":"hi","kind":"user_instructions"})"), std::nullopt, {}},
        {"question reply", event(R"({"type":"user_message","message":"x <send_user_message_question_reply>[]"})"),
         std::nullopt, {}},
        {"child interacted", event(R"({"type":"item_completed","turn_id":"T","item":{"type":"SubAgentActivity","kind":"interacted","agent_thread_id":"k","id":"i"}})"),
         std::nullopt, {{K::childWork, "T"}}},
        {"child started outside a turn", event(R"({"type":"item_completed","item":{"type":"SubAgentActivity","kind":"started","agent_thread_id":"k","id":"i"}})"),
         std::nullopt, {{K::childWork, "i", false, true}}},
        {"child completed", event(R"({"type":"item_completed","item":{"type":"SubAgentActivity","kind":"completed","agent_thread_id":"k","id":"i"}})"),
         std::nullopt, {{K::childEnd, "i"}}},
    };
    for (const Case& c : cases) expectRecords(origins(c.line, c.turn), c.expected, c.name);
    // Looks at fields that the table does not compare: "interacted" is reported as resumed, the
    // item id as the event and the thread id as the child.
    const auto child = origins(event(R"({"type":"item_completed","turn_id":"T","item":{"type":"SubAgentActivity","kind":"interacted","agent_thread_id":"k","id":"i"}})"));
    ASSERT_EQ(child.size(), 1u);
    EXPECT_EQ(child[0].childKind, ProgressFactKind::resumed);
    EXPECT_EQ(child[0].eventID, "i");
    EXPECT_EQ(child[0].childID, "k");
}

TEST(JSONLTailerOriginRecords, childTurnEventsBecomeProgressRecordsForTheParent) {
    // "parent" receives the records, "conversation" becomes their batch, "S" the domain of their
    // stamp, and 500 is the position the block starts at.
    const ProgressScanContext context{"parent", {"codex", "child", "child"}, "conversation", "S", 500};
    const std::string complete = R"({"type":"event_msg","payload":{"type":"task_complete","turn_id":"T"}})";
    auto records = JSONLTailer::scanLines(complete + "\n", std::nullopt, {}, context).delta.progressRecords;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].parentID, "parent");
    ASSERT_TRUE(records[0].fact);
    EXPECT_EQ(records[0].fact->kind, ProgressFactKind::completed);
    EXPECT_EQ(records[0].fact->work, "T");
    EXPECT_EQ(records[0].fact->batch, "conversation");
    EXPECT_EQ(records[0].fact->stamp.domain, "S");
    // The line has 69 bytes, so the sequence is 500 + 69 + 1 = 570 and the id "record:570".
    EXPECT_EQ(records[0].fact->stamp.sequence, 500 + complete.size() + 1);
    EXPECT_EQ(records[0].fact->stamp.id, "record:" + std::to_string(500 + complete.size() + 1));

    const std::string aborted = R"({"type":"event_msg","payload":{"type":"turn_aborted"}})";
    records = JSONLTailer::scanLines(aborted + "\n", std::string("U"), {}, context).delta.progressRecords;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fact->kind, ProgressFactKind::stopped);
    EXPECT_EQ(records[0].fact->work, "U") << "the running turn when the event names none";
    // With no turn in the event and none running there is no work to name, so no record is made.
    // The line after it leaves out the progress context instead.
    EXPECT_TRUE(JSONLTailer::scanLines(aborted + "\n", std::nullopt, {}, context).delta.progressRecords.empty());
    EXPECT_TRUE(JSONLTailer::scanLines(complete + "\n", std::nullopt, {}).delta.progressRecords.empty());
}
