#include "Torvel/Store/AppState.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Support/TemporaryFolder.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

void append(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

JSONLTailer::ScanResult::Delta scanned(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    return JSONLTailer::scanLines(block, std::nullopt, {}).delta;
}

class AppStateTranscriptsTest : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    torvel::testing::TemporaryFolder folder{"torvel-transcripts"};

    SessionSnapshot& card(const std::string& id, const std::string& source, AgentActivity status = AgentActivity::working) {
        SessionSnapshot& added = fixture.addCard(id);
        added.source = source;
        added.status = status;
        return added;
    }
    void apply(const std::string& sessionId, const std::vector<std::string>& lines) {
        store.applyTranscriptDelta(ConversationTailDelta(sessionId, scanned(lines)));
    }
    const SessionSnapshot& read(const std::string& id) { return store.sessionMap().at(id); }
};

const std::string doneReply = R"({"type":"assistant","message":{"content":[{"type":"text","text":"Done."}]}})";

TEST_F(AppStateTranscriptsTest, anAttachedCardShowsRepliesAsTheTranscriptGrows) {
    const std::string path = folder.write("s1.jsonl", R"({"type":"user","message":{"content":"old"}})" "\n");
    card("s1", "claude").transcriptPath = path;
    store.attachTranscriptTailerIfNeeded("s1");
    store.attachTranscriptTailerIfNeeded("s1");  // a second call reads nothing and attaches nothing new
    EXPECT_EQ(store.transcriptTailer().activeSessionCount(), 1);

    append(path, doneReply.substr(0, 30));
    runEventLoopFor(0.3);
    EXPECT_FALSE(read("s1").lastAssistantMessage) << "half a line changes nothing";
    append(path, doneReply.substr(30) + "\n");
    ASSERT_TRUE(runEventLoopUntil([&] { return read("s1").lastAssistantMessage == "Done."; }));
    ASSERT_FALSE(read("s1").recentMessages.empty());
    EXPECT_EQ(read("s1").recentMessages.back().text, "Done.");
    EXPECT_FALSE(read("s1").lastUserPrompt) << "only lines appended after the attach count";
}

TEST_F(AppStateTranscriptsTest, attachFollowsOnlyReadablePathsAndDropsAnUnreadableNewOne) {
    const std::string path = folder.write("a.jsonl", "");
    SessionSnapshot& added = card("s1", "claude");
    store.attachTranscriptTailerIfNeeded("s1");
    EXPECT_FALSE(store.attachedTranscriptPaths.contains("s1"));
    added.transcriptPath = path;
    store.attachTranscriptTailerIfNeeded("s1");
    EXPECT_EQ(store.attachedTranscriptPaths.at("s1"), path);
    store.sessions().at("s1").transcriptPath = folder.file("missing.jsonl");
    store.attachTranscriptTailerIfNeeded("s1");
    EXPECT_FALSE(store.attachedTranscriptPaths.contains("s1"));
    EXPECT_EQ(store.transcriptTailer().activeSessionCount(), 0);
}

TEST_F(AppStateTranscriptsTest, promptsAndRepliesReachTheCardOnce) {
    card("s1", "claude");
    apply("s1", {R"({"type":"user","message":{"content":"Fix it"}})", doneReply});
    EXPECT_EQ(read("s1").lastUserPrompt, "Fix it");
    EXPECT_EQ(read("s1").lastAssistantMessage, "Done.");
    ASSERT_EQ(read("s1").recentMessages.size(), 2u);
    apply("s1", {doneReply});
    EXPECT_EQ(read("s1").recentMessages.size(), 2u) << "an equal reply adds nothing";

    apply("nobody", {doneReply});
    EXPECT_FALSE(store.sessionMap().contains("nobody"));
}

TEST_F(AppStateTranscriptsTest, aRateLimitLineStallsTheTurnUntilARealReply) {
    card("s1", "claude");
    const std::string error =
        R"({"type":"assistant","isApiErrorMessage":true,"error":"rate_limit","apiErrorStatus":429,"message":{"model":"<synthetic>","content":[{"type":"text","text":"You've hit your limit · resets 5pm"}]}})";
    apply("s1", {error});
    ASSERT_TRUE(read("s1").lastTailError);
    ASSERT_TRUE(read("s1").limitStall);
    EXPECT_EQ(read("s1").limitStall->sentence(), "You've hit your limit · resets 5pm");
    apply("s1", {error});
    EXPECT_TRUE(read("s1").limitStall) << "the same record again changes nothing";
    apply("s1", {doneReply});
    EXPECT_FALSE(read("s1").limitStall);

    card("idle", "claude", AgentActivity::idle);
    apply("idle", {error});
    EXPECT_TRUE(read("idle").lastTailError);
    EXPECT_FALSE(read("idle").limitStall) << "an error on a card at rest is only recorded";
}

TEST_F(AppStateTranscriptsTest, aClaudeInterruptReachesTheEngineAndIsLogged) {
    auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    card("s1", "claude");
    apply("s1", {R"({"type":"user","message":{"content":[{"type":"text","text":"[Request interrupted by user for tool use]"}]}})"});
    Log::installSink(previous);
    bool logged = false;
    for (const LogLine& line : sink->lines()) {
        if (line.message.find("transcript-interrupt session=s1 toolUse=true identity=time") != std::string::npos &&
            line.message.find("lagMs=-") != std::string::npos) {
            logged = true;
        }
    }
    EXPECT_TRUE(logged);

    card("c1", "codex");
    apply("c1", {R"({"type":"user","message":{"content":[{"type":"text","text":"[Request interrupted by user]"}]}})"});
    EXPECT_EQ(read("c1").status, AgentActivity::working) << "an interrupt on a Codex card is ignored";
}

TEST_F(AppStateTranscriptsTest, codexTurnEventsMoveTheCard) {
    card("c1", "codex", AgentActivity::idle);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"task_started","turn_id":"T"}})"});
    EXPECT_EQ(bucket(read("c1").status), StatusBucket::running);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"turn_aborted","turn_id":"T"}})"});
    EXPECT_NE(bucket(read("c1").status), StatusBucket::running);
    EXPECT_TRUE(read("c1").interrupted);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"task_started","turn_id":"U"}})"});
    EXPECT_FALSE(read("c1").interrupted);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"task_complete","turn_id":"U"}})"});
    EXPECT_NE(bucket(read("c1").status), StatusBucket::running);
}

TEST_F(AppStateTranscriptsTest, codexBlockingQuestionsOpenAndClose) {
    const std::string path = folder.write("rollout.jsonl", "");
    card("c1", "codex").transcriptPath = path;
    store.attachedTranscriptPaths["c1"] = path;
    int sounds = 0;
    AppState::playCodexQuestionSound = [&sounds] { ++sounds; };
    apply("c1", {R"({"type":"response_item","payload":{"type":"function_call","name":"request_user_input","call_id":"C","arguments":"{\"questions\":[{\"id\":\"q\",\"header\":\"Pick one\",\"question\":\"Which?\"}]}"}})"});
    EXPECT_TRUE(read("c1").isWaitingOnQuestion());
    EXPECT_EQ(read("c1").codexQuestionHeader, "Pick one");
    EXPECT_EQ(sounds, 1);
    apply("c1", {R"({"type":"response_item","payload":{"type":"function_call_output","call_id":"C","output":"{\"answers\":{\"q\":{\"answers\":[\"A\"]}}}"}})"});
    EXPECT_FALSE(read("c1").isWaitingOnQuestion());
    EXPECT_FALSE(read("c1").codexQuestionHeader);
    AppState::playCodexQuestionSound = nullptr;

    card("claude", "claude");
    SessionSnapshot copy = read("claude");
    EXPECT_TRUE(AppState::applyCodexQuestionSignal(CodexQuestionSignal::pending("C", {}), copy, "claude", path,
                                                   store.statusEngine())
                    .isIgnored());
    SessionSnapshot other = read("c1");
    EXPECT_TRUE(AppState::applyCodexQuestionSignal(CodexQuestionSignal::pending("C", {}), other, "c1",
                                                   folder.file("other.jsonl"), store.statusEngine())
                    .isIgnored())
        << "a card that follows another rollout";
}

TEST_F(AppStateTranscriptsTest, cursorQuestionsOpenAndTheNextUserLineClearsThem) {
    const std::string id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    const std::string path = folder.write(".cursor/projects/p/agent-transcripts/" + id + "/" + id + ".jsonl", "");
    card(id, "cursor").transcriptPath = path;
    store.attachedTranscriptPaths[id] = path;
    const std::string ask =
        R"({"role":"assistant","message":{"content":[{"type":"tool_use","name":"AskUserQuestion","input":{"questions":[{"question":"A"},{"question":"B"}]}}]}})";
    apply(id, {ask});
    EXPECT_EQ(read(id).cursorPendingQuestion, "A (+1)");
    EXPECT_TRUE(read(id).isWaitingOnQuestion());
    EXPECT_EQ(std::count(fixture.sounds.begin(), fixture.sounds.end(), "PermissionRequest"), 1);
    apply(id, {ask});
    EXPECT_EQ(std::count(fixture.sounds.begin(), fixture.sounds.end(), "PermissionRequest"), 1) << "not fresh";
    apply(id, {R"({"role":"user","message":{"content":[{"type":"text","text":"B"}]}})"});
    EXPECT_FALSE(read(id).cursorPendingQuestion);
    EXPECT_FALSE(read(id).isWaitingOnQuestion());

    // A subagent's transcript lies in another conversation's folder.
    SessionSnapshot copy = read(id);
    EXPECT_TRUE(AppState::applyCursorQuestionSignal(CursorQuestionSignal::pending("X"), copy, id,
                                                    folder.file("agent-transcripts/11111111-2222-3333-4444-555555555555/x.jsonl"),
                                                    store.statusEngine())
                    .isIgnored());
}

TEST_F(AppStateTranscriptsTest, codexPermissionAsksAreShownWithTheirKinds) {
    EXPECT_EQ(AppState::codexPermissionAskLine({CodexPermissionKind::network, CodexPermissionKind::fileSystem}),
              "Asks for internet and file access");
    EXPECT_EQ(AppState::codexPermissionAskLine({CodexPermissionKind::fileSystem}), "Asks for file access");
    EXPECT_EQ(AppState::codexPermissionAskLine({CodexPermissionKind::network}), "Asks for internet access");
    EXPECT_EQ(AppState::codexPermissionAskLine({}), "Asks for permission");

    const std::string path = folder.write("rollout.jsonl", "");
    card("c1", "codex").transcriptPath = path;
    store.attachedTranscriptPaths["c1"] = path;
    ConversationTailDelta delta;
    delta.sessionId = "c1";
    delta.codexPermissionAsk = CodexPermissionAskSignal::standing("P", {CodexPermissionKind::network});
    store.applyTranscriptDelta(delta);
    EXPECT_EQ(read("c1").codexQuestionHeader, "Asks for internet access");
    ASSERT_EQ(store.codexAppAsks.at("c1").size(), 1u);

    ConversationTailDelta turnEnd;
    turnEnd.sessionId = "c1";
    turnEnd.turnStatus = ConversationTurnStatus::idle;
    store.applyTranscriptDelta(turnEnd);
    EXPECT_FALSE(store.codexAppAsks.contains("c1")) << "a turn end lowers the open permission asks";
    EXPECT_FALSE(read("c1").codexQuestionHeader);
}

TEST_F(AppStateTranscriptsTest, tailReadersReadTheFilesLastBytes) {
    EXPECT_FALSE(AppState::readTranscriptTailData(folder.write("empty.jsonl", ""), 131072));
    const auto tail = AppState::readTranscriptTailData(folder.write("big.jsonl", std::string(200'000, 'x')), 131072);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->size(), 131072u);
    EXPECT_FALSE(AppState::readTranscriptTailData(folder.file("missing"), 131072));

    const std::string error = R"({"type":"assistant","error":"rate_limit","message":{"content":"Limit"}})";
    const std::string path = folder.write("t.jsonl", error + "\n" + std::string(10'000, ' ') + "\n");
    const auto record = AppState::transcriptTailError(path, 65536);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isRateLimit);
}

} // namespace
} // namespace torvel
