/*
 * Feeds transcript records to the store and checks what they do to session cards, standing asks,
 * sounds, the panel surface and the saved sessions. Records arrive by two routes: attaching the
 * tailer reads a real file and follows it through the event loop, while a scanned or hand-built
 * delta is applied directly and takes effect at once. Tests of Codex and Cursor asks first enter
 * the card's path in attachedTranscriptPaths, because an ask is ignored when the card does not
 * follow the transcript it came from. Hooks enter through handleEvent and handlePermissionRequest,
 * and the fixture's clock is moved by hand so that a record's timestamp can be placed before or
 * after them.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/AppIntents/NeedsYouShortcut.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptDelta.h"
#include "Torvel/Transcripts/TranscriptQuestions.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include "Support/TemporaryFolder.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/Base64.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// The temporary stream closes at the end of the statement, so the bytes have left its buffer when
// this returns. Append mode keeps what the file already holds, which lets a test write one line in
// two pieces.
void append(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Gives every line its closing newline, so each counts as complete, and passes nothing over from
// an earlier scan. Each call therefore stands for one separate read.
JSONLTailer::ScanResult::Delta scanned(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    return JSONLTailer::scanLines(block, std::nullopt, {}).delta;
}

class AppStateTranscriptsTest : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    // Refers into the fixture, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    StoreCore& store = *fixture.store;
    torvel::testing::TemporaryFolder folder{"torvel-transcripts"};

    // Sets the fields directly, with no hook event behind them. The default status is working
    // because many of these tests need a running turn that a record can end or stall. The returned
    // reference lets a test fill in further fields, such as the transcript path.
    SessionSnapshot& card(const std::string& id, const std::string& source, AgentActivity status = AgentActivity::working) {
        SessionSnapshot& added = fixture.addCard(id);
        added.source = source;
        added.status = status;
        return added;
    }
    // Skips the file and the tailer: the lines are scanned and handed to the store in the same
    // call, so a test can check the card straight afterwards without running the event loop.
    void apply(const std::string& sessionId, const std::vector<std::string>& lines) {
        store.transcriptDelta().applyTranscriptDelta(ConversationTailDelta(sessionId, scanned(lines)));
    }
    // Throws for an id without a card, so a test that expects no card has to ask
    // sessionMap().contains instead.
    const SessionSnapshot& read(const std::string& id) { return store.sessionMap().at(id); }
};

// The card as the needs-you shortcut ledger sees it while it needs the user.
NeedsYouCard needingYou(const std::string& id, const SessionSnapshot& card) {
    // The flag is fixed to true whatever the card's status is, so callers first assert that the
    // card is in needsInput.
    NeedsYouCard seen{id, true, {}, std::nullopt};
    for (const OpenPrompt& prompt : card.openPrompts) seen.promptIds.push_back(prompt.id);
    return seen;
}

// Records what the store hands the command-line questions controller.
struct RecordingQuestionsController : CodexCLIQuestionsController {
    // One entry for each call of receiveRolloutEvents. Only the number of events is kept, not
    // their content, and the defaulted comparison lets a test check the whole sequence of reads,
    // order included, in one expectation.
    struct Received {
        std::size_t events = 0;
        std::string sessionID;
        bool isBackfill = false;
        std::optional<std::string> legacyCallID;
        bool operator==(const Received&) const = default;
    };
    // Filled by the test: ownsSession answers from this set, and that answer decides whether the
    // store raises a session's question or leaves it to the controller.
    std::set<std::string> owned;
    std::vector<Received> received;

    void projectPendingQuestions() override {}
    void submit(const QuestionResolution::Answers&, const std::string&) override {}
    void returnToCodex(const std::string&) override {}
    void abandon(const std::string&) override {}
    bool ownsSession(const std::string& sessionID) const override { return owned.contains(sessionID); }
    void receiveRolloutEvents(const std::vector<CodexQuestionLifecycleEvent>& events, const std::string& sessionID,
                              bool isBackfill, const std::optional<std::string>& legacyCallID) override {
        received.push_back({events.size(), sessionID, isBackfill, legacyCallID});
    }
};

// The arguments field is JSON inside a JSON string, hence the escaped quotes. The call id "C" is
// what the recording controller is expected to get back as the legacy call id.
const std::string codexQuestionLine =
    R"({"type":"response_item","payload":{"type":"function_call","name":"request_user_input","call_id":"C","arguments":"{\"questions\":[{\"id\":\"q\",\"header\":\"Pick one\",\"question\":\"Which?\"}]}"}})";
// Carries its own newline because it is written to a file as it stands. The question and reply
// lines around it have none: apply() adds it, and tests that write them to a file add it
// themselves.
const std::string desktopRolloutHead = R"({"type":"session_meta","payload":{"originator":"Codex Desktop"}})" "\n";

const std::string doneReply = R"({"type":"assistant","message":{"content":[{"type":"text","text":"Done."}]}})";

TEST_F(AppStateTranscriptsTest, anAttachedCardShowsRepliesAsTheTranscriptGrows) {
    // The prompt is in the file before the attach, so it can reach the card only through the
    // attach's own first read and not through the watch.
    const std::string path = folder.write("s1.jsonl", R"({"type":"user","message":{"content":"old"}})" "\n");
    card("s1", "claude").transcriptPath = path;
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s1");
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s1");  // a second call reads nothing and attaches nothing new
    EXPECT_EQ(store.transcriptTailer().tailer().activeSessionCount(), 1);

    // The first 30 bytes stop inside the JSON object and bring no newline. The fragment has to be
    // held until the rest arrives, or the reply would be lost or misread.
    append(path, doneReply.substr(0, 30));
    // A fixed wait, since the absence of a change gives no condition to poll for. The wait for the
    // finished line below can poll, and ends as soon as the reply shows.
    runEventLoopFor(0.3);
    EXPECT_FALSE(read("s1").lastAssistantMessage) << "half a line changes nothing";
    append(path, doneReply.substr(30) + "\n");
    ASSERT_TRUE(runEventLoopUntil([&] { return read("s1").lastAssistantMessage == "Done."; }));
    ASSERT_FALSE(read("s1").recentMessages.empty());
    EXPECT_EQ(read("s1").recentMessages.back().text, "Done.");
    EXPECT_EQ(read("s1").lastUserPrompt, "old") << "what the file held at the attach is read once, at the attach";
    // One prompt and one reply. A larger count would mean that the second attach, or the growth of
    // the file, had read the first line again.
    EXPECT_EQ(read("s1").recentMessages.size(), 2u);
}

TEST_F(AppStateTranscriptsTest, attachFollowsOnlyReadablePathsAndDropsAnUnreadableNewOne) {
    const std::string path = folder.write("a.jsonl", "");
    SessionSnapshot& added = card("s1", "claude");
    // The card has no transcript path yet, so this attach must leave no entry behind.
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s1");
    EXPECT_FALSE(store.transcriptTailer().attachedTranscriptPaths.contains("s1"));
    added.transcriptPath = path;
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s1");
    EXPECT_EQ(store.transcriptTailer().attachedTranscriptPaths.at("s1"), path);
    // The new path names a file that does not exist. The card must then follow nothing at all:
    // keeping the old watch would go on feeding it from a transcript it no longer names.
    store.sessions().at("s1").transcriptPath = folder.file("missing.jsonl");
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s1");
    EXPECT_FALSE(store.transcriptTailer().attachedTranscriptPaths.contains("s1"));
    EXPECT_EQ(store.transcriptTailer().tailer().activeSessionCount(), 0);
}

// Copilot names its log only in a turn end's hook, so a first turn would go unread until it ended:
// the log its session id names is followed from the session's first hook on.
TEST_F(AppStateTranscriptsTest, aCopilotCardFollowsTheLogItsSessionIdNamesBeforeCopilotNamesIt) {
    // The log's path is built from the session id inside the fixture's own home: session c1 gives
    // session-state/c1/events.jsonl.
    const std::string state = fixture.environment.file("home/.copilot/session-state");
    const std::string log = state + "/c1/events.jsonl";
    std::filesystem::create_directories(state + "/c1");
    // The log has to exist before the hook here, since this half of the test covers a log that is
    // found at once. Session c2 below covers the one that appears later.
    append(log, R"({"type":"session.start","data":{"sessionId":"c1"}})" "\n");
    store.handleEvent(AppStateTestStore::event("userPromptSubmitted", {{"session_id", "c1"}, {"_source", "copilot"}}));
    EXPECT_EQ(read("c1").transcriptPath, log);
    EXPECT_EQ(store.transcriptTailer().attachedTranscriptPaths.at("c1"), log);
    EXPECT_EQ(store.transcriptTailer().tailer().activeSessionCount(), 1);  // the watch is in place

    // Puts the abort one second after the prompt's hook, so that it belongs to the turn that hook
    // began. A record older than the running turn does not end it, as the Gemini test further down
    // shows.
    fixture.advance(1);
    append(log, R"({"type":"abort","data":{"reason":"user_abort"},"id":"a","timestamp":")" +
                    ISO8601::formatWithMilliseconds(fixture.now) + "\"}\n");
    // The abort goes into the file and not through apply(), so the status can change only if the
    // watch is running. The flare is suppressed because the user ended the turn.
    ASSERT_TRUE(runEventLoopUntil([&] { return read("c1").status == AgentActivity::finishedFlare; }));
    EXPECT_TRUE(read("c1").flareSuppressed);

    // Copilot writes the log a moment after the session's first hooks: the card follows it once it
    // is there, from its first line.
    store.handleEvent(AppStateTestStore::event("userPromptSubmitted", {{"session_id", "c2"}, {"_source", "copilot"}}));
    EXPECT_FALSE(read("c2").transcriptPath);
    fixture.advance(1);
    // Folder and log appear only after the hook, and no further hook is sent, so the card has to
    // pick the file up by itself. The abort is the log's very first line, so starting from the
    // file's end would miss it.
    std::filesystem::create_directories(state + "/c2");
    append(state + "/c2/events.jsonl", R"({"type":"abort","data":{"reason":"user_abort"},"id":"a","timestamp":")" +
                                           ISO8601::formatWithMilliseconds(fixture.now) + "\"}\n");
    ASSERT_TRUE(runEventLoopUntil([&] { return read("c2").status == AgentActivity::finishedFlare; }));
    EXPECT_EQ(read("c2").transcriptPath, state + "/c2/events.jsonl");

    // An id that is no folder name: nothing is followed.
    append(fixture.environment.file("home/.copilot/events.jsonl"), "");
    // With ".." as a folder name the path would resolve to .copilot/events.jsonl, the file just
    // created. It exists, so the empty transcript path comes from the id being refused and not
    // from a missing file.
    store.handleEvent(AppStateTestStore::event("userPromptSubmitted", {{"session_id", ".."}, {"_source", "copilot"}}));
    EXPECT_FALSE(read("..").transcriptPath);
}

// Kimi's hooks name its wire log, whose user messages have a transcript's shape while its replies
// do not: followed, it would put the prompt back over the reply the card's hooks gave it.
TEST_F(AppStateTranscriptsTest, aKimiCardsWireLogIsNotFollowedAsATranscript) {
    const std::string wire = folder.write(
        "wire.jsonl",
        R"({"type":"context.append_message","agentId":"main","message":{"role":"user","content":[{"type":"text","text":"say hi"}]}})" "\n"
        R"({"type":"context.append_loop_event","agentId":"main","event":{"type":"content.part","part":{"type":"text","text":"Hello."}}})" "\n");
    SessionSnapshot& kimi = card("k1", "kimi");
    // Puts the card in the state its hooks would have left: the wire log is named, and both the
    // prompt and the reply are already shown.
    kimi.transcriptPath = wire;
    kimi.lastAssistantMessage = "Hello.";
    kimi.addRecentMessage(ChatMessage(true, "say hi"), SessionSnapshot::recentMessageWindow);
    kimi.addRecentMessage(ChatMessage(false, "Hello."), SessionSnapshot::recentMessageWindow);
    store.transcriptTailer().attachTranscriptTailerIfNeeded("k1");
    EXPECT_FALSE(store.transcriptTailer().attachedTranscriptPaths.contains("k1"));
    // Had the wire log been read as a transcript, its user line could have come after the reply.
    // Two messages with the reply still last show that the attach left the card's conversation
    // alone.
    ASSERT_EQ(read("k1").recentMessages.size(), 2u);
    EXPECT_EQ(read("k1").recentMessages.back().text, "Hello.");
}

TEST_F(AppStateTranscriptsTest, promptsAndRepliesReachTheCardOnce) {
    card("s1", "claude");
    apply("s1", {R"({"type":"user","message":{"content":"Fix it"}})", doneReply});
    EXPECT_EQ(read("s1").lastUserPrompt, "Fix it");
    EXPECT_EQ(read("s1").lastAssistantMessage, "Done.");
    ASSERT_EQ(read("s1").recentMessages.size(), 2u);
    // A separate read that brings the same reply again, as when a file is read twice. The equal
    // text is recognised against what the card shows, so the count stays at two.
    apply("s1", {doneReply});
    EXPECT_EQ(read("s1").recentMessages.size(), 2u) << "an equal reply adds nothing";

    // A delta for an id without a card is dropped. It must not create one, or a late read would
    // bring back a session that has gone.
    apply("nobody", {doneReply});
    EXPECT_FALSE(store.sessionMap().contains("nobody"));
}

TEST_F(AppStateTranscriptsTest, aRateLimitLineStallsTheTurnUntilARealReply) {
    card("s1", "claude");
    // The record has the shape of an assistant message with text, so only its error fields set it
    // apart from a reply. Taken for a reply, it would lift the very stall it should cause. Its
    // text becomes the stall's sentence word for word.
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

    // The same record on an idle card: there is no running turn to stall, so the error is kept in
    // lastTailError while limitStall stays empty.
    card("idle", "claude", AgentActivity::idle);
    apply("idle", {error});
    EXPECT_TRUE(read("idle").lastTailError);
    EXPECT_FALSE(read("idle").limitStall) << "an error on a card at rest is only recorded";
}

TEST_F(AppStateTranscriptsTest, aClaudeInterruptReachesTheEngineAndIsLogged) {
    auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    card("s1", "claude");
    // The words "for tool use" in the text are what the log reports as toolUse=true. The record
    // has no timestamp, and the log line looked for has a lagMs value that begins with a dash.
    apply("s1", {R"({"type":"user","message":{"content":[{"type":"text","text":"[Request interrupted by user for tool use]"}]}})"});
    // The sink is global, so the earlier one goes back right after the one call under test and
    // before anything is checked. Later log lines then stay out of the recording, which is read
    // from the test's own pointer.
    Log::installSink(previous);
    bool logged = false;
    for (const LogLine& line : sink->lines()) {
        if (line.message.find("transcript-interrupt session=s1 toolUse=true identity=time") != std::string::npos &&
            line.message.find("lagMs=-") != std::string::npos) {
            logged = true;
        }
    }
    EXPECT_TRUE(logged);

    // Claude's interrupt text on a Codex card. The card's source decides which records count, so a
    // message that merely contains these words does not end a Codex turn.
    card("c1", "codex");
    apply("c1", {R"({"type":"user","message":{"content":[{"type":"text","text":"[Request interrupted by user]"}]}})"});
    EXPECT_EQ(read("c1").status, AgentActivity::working) << "an interrupt on a Codex card is ignored";
}

// Gemini CLI keeps running the hook of an ask the app holds after the user cancels the turn in its
// own terminal, and Copilot CLI writes its interrupt only into its session log. Their records end the
// turn on the card at once, let go of the ask the agent dropped, and leave the next turn to go as
// usual.
TEST_F(AppStateTranscriptsTest, anAgentsOwnInterruptRecordEndsItsTurnAndLetsTheAskItDroppedGo) {
    auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    // Builds the same cancel notice for a given moment, so the test can send it once as a current
    // record and once as an old one.
    const auto notice = [](TimePoint at) {
        return R"({"id":"n","timestamp":")" + ISO8601::formatWithMilliseconds(at) +
               R"(","type":"info","content":"Request cancelled."})";
    };
    const JSON gemini = {{"session_id", "g1"}, {"_source", "gemini"}};
    JSON prompt = gemini;
    prompt["prompt"] = "Touch the file";
    store.handleEvent(AppStateTestStore::event("BeforeAgent", prompt));
    fixture.advance(1);
    JSON tool = gemini;
    tool["tool_name"] = "run_shell_command";
    tool["tool_input"] = {{"command", "touch f"}};
    // The hook stays waiting on "conn:1" until the store replies. The same name finds the reply in
    // fixture.replies() once the ask has been let go.
    store.handlePermissionRequest(AppStateTestStore::event("BeforeTool", tool), "conn:1", fixture.slot("conn:1"));
    ASSERT_EQ(read("g1").status, AgentActivity::needsInput);
    ASSERT_EQ(store.permissions().size(), 1u);

    // The notice is stamped with the fixture's present time, so the delay between record and read
    // is nothing and the log line shows lagMs=0.
    fixture.advance(2);
    apply("g1", {notice(fixture.now)});
    Log::installSink(previous);
    EXPECT_TRUE(store.permissions().empty()) << "the panel offers no answer to a call Gemini dropped";
    // Exactly one reply goes to the waiting hook, and it is notHeld and not a decision. Without it
    // the hook would go on waiting for an ask the panel no longer shows.
    EXPECT_EQ(fixture.replies().at("conn:1"), std::vector<std::string>{std::string(StatusReplies::notHeld)});
    EXPECT_EQ(read("g1").status, AgentActivity::finishedFlare);
    EXPECT_TRUE(read("g1").flareSuppressed);
    EXPECT_TRUE(read("g1").openPrompts.empty());
    EXPECT_FALSE(read("g1").currentTool);
    const auto logged = [&](const std::string& text) {
        // The lines are kept in a local vector so that begin() and end() belong to the same
        // object.
        const std::vector<LogLine> lines = sink->lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const LogLine& line) { return line.message.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("agent-interrupt session=g1 source=gemini outcome=ended lagMs=0"));

    // The notice read again later, as a rescan of the file finds it, is of a turn already over.
    fixture.advance(5);
    prompt["prompt"] = "Again";
    store.handleEvent(AppStateTestStore::event("BeforeAgent", prompt));
    ASSERT_EQ(read("g1").status, AgentActivity::working);
    // Counting from the first prompt at 0, the tool's ask came at 1, the cancel at 3 and the
    // second prompt at 8. This notice is stamped 8 - 5 = 3, before the second turn began, so it
    // must not end that turn.
    apply("g1", {notice(addingSeconds(fixture.now, -5))});
    EXPECT_EQ(read("g1").status, AgentActivity::working);
    JSON reply = gemini;
    reply["prompt_response"] = "done.";
    store.handleEvent(AppStateTestStore::event("AfterAgent", reply));
    EXPECT_EQ(read("g1").status, AgentActivity::finishedFlare);
    // The second turn ends by a normal reply, so its flare shows. The suppression set by the first
    // turn's cancel must not carry over.
    EXPECT_FALSE(read("g1").flareSuppressed);

    // Copilot's abort ends a working turn the same way.
    store.handleEvent(AppStateTestStore::event("userPromptSubmitted", {{"session_id", "c1"}, {"_source", "copilot"}}));
    // Places the abort after the prompt that started the turn. Here it arrives through apply(), so
    // no session log has to exist.
    fixture.advance(1);
    apply("c1", {R"({"type":"abort","data":{"reason":"user_abort"},"id":"a","timestamp":")" +
                 ISO8601::formatWithMilliseconds(fixture.now) + R"("})"});
    EXPECT_EQ(read("c1").status, AgentActivity::finishedFlare);
    EXPECT_TRUE(read("c1").flareSuppressed);
}

TEST_F(AppStateTranscriptsTest, codexTurnEventsMoveTheCard) {
    // Starts idle, so the move to the running bucket can come only from the task_started record.
    card("c1", "codex", AgentActivity::idle);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"task_started","turn_id":"T"}})"});
    EXPECT_EQ(bucket(read("c1").status), StatusBucket::running);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"turn_aborted","turn_id":"T"}})"});
    EXPECT_NE(bucket(read("c1").status), StatusBucket::running);
    EXPECT_TRUE(read("c1").interrupted);
    // A new turn id starts a fresh turn and clears the interrupted mark that the abort of T left
    // on the card.
    apply("c1", {R"({"type":"event_msg","payload":{"type":"task_started","turn_id":"U"}})"});
    EXPECT_FALSE(read("c1").interrupted);
    apply("c1", {R"({"type":"event_msg","payload":{"type":"task_complete","turn_id":"U"}})"});
    EXPECT_NE(bucket(read("c1").status), StatusBucket::running);
}

TEST_F(AppStateTranscriptsTest, codexBlockingQuestionsOpenAndClose) {
    const std::string path = folder.write("rollout.jsonl", "");
    card("c1", "codex").transcriptPath = path;
    // Entered by hand instead of attaching. The card then counts as following this rollout, which
    // a question needs to be accepted, while no watch runs and apply() stays the only source of
    // records.
    store.transcriptTailer().attachedTranscriptPaths["c1"] = path;
    int sounds = 0;
    TranscriptDelta::playCodexQuestionSound = [&sounds] { ++sounds; };
    apply("c1", {R"({"type":"response_item","payload":{"type":"function_call","name":"request_user_input","call_id":"C","arguments":"{\"questions\":[{\"id\":\"q\",\"header\":\"Pick one\",\"question\":\"Which?\"}]}"}})"});
    EXPECT_TRUE(read("c1").isWaitingOnQuestion());
    EXPECT_EQ(read("c1").codexQuestionHeader, "Pick one");
    EXPECT_EQ(sounds, 1);
    // The output carries the same call_id "C" as the question, and that pairing closes it. Both
    // the waiting state and the header have to go, or the card would show a question that has been
    // answered.
    apply("c1", {R"({"type":"response_item","payload":{"type":"function_call_output","call_id":"C","output":"{\"answers\":{\"q\":{\"answers\":[\"A\"]}}}"}})"});
    EXPECT_FALSE(read("c1").isWaitingOnQuestion());
    EXPECT_FALSE(read("c1").codexQuestionHeader);
    // The callback is static and holds a reference to the local counter, so it has to be cleared
    // before the test returns and the counter goes out of scope.
    TranscriptDelta::playCodexQuestionSound = nullptr;

    card("claude", "claude");
    // The signals below are applied to copies, so the cards in the store stay as they are. This
    // first one fails on the source: a Codex question means nothing on a Claude card.
    SessionSnapshot copy = read("claude");
    EXPECT_TRUE(TranscriptQuestions::applyCodexQuestionSignal(CodexQuestionSignal::pending("C", {}), copy, "claude", path,
                                                   store.statusEngine())
                    .isIgnored());
    // The source is right this time, but c1 follows rollout.jsonl while the signal comes from
    // other.jsonl.
    SessionSnapshot other = read("c1");
    EXPECT_TRUE(TranscriptQuestions::applyCodexQuestionSignal(CodexQuestionSignal::pending("C", {}), other, "c1",
                                                   folder.file("other.jsonl"), store.statusEngine())
                    .isIgnored())
        << "a card that follows another rollout";
}

TEST_F(AppStateTranscriptsTest, cursorQuestionsOpenAndTheNextUserLineClearsThem) {
    // The id names both the folder and the file, which is how a conversation's own transcript is
    // told from that of a subagent.
    const std::string id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    const std::string path = folder.write(".cursor/projects/p/agent-transcripts/" + id + "/" + id + ".jsonl", "");
    card(id, "cursor").transcriptPath = path;
    store.transcriptTailer().attachedTranscriptPaths[id] = path;
    const std::string ask =
        R"({"role":"assistant","message":{"content":[{"type":"tool_use","name":"AskUserQuestion","input":{"questions":[{"question":"A"},{"question":"B"}]}}]}})";
    apply(id, {ask});
    // The first question's text, followed by the number of further ones: two questions give "A"
    // and 2 - 1 = 1. A single total would hide which question comes first.
    EXPECT_EQ(read(id).cursorPendingQuestion, "A (+1)");
    EXPECT_TRUE(read(id).isWaitingOnQuestion());
    EXPECT_EQ(std::count(fixture.sounds.begin(), fixture.sounds.end(), "PermissionRequest"), 1);
    apply(id, {ask});
    EXPECT_EQ(std::count(fixture.sounds.begin(), fixture.sounds.end(), "PermissionRequest"), 1) << "not fresh";
    // The user's line names no question or call. Being the next user line is enough to clear the
    // pending question, whatever its text says.
    apply(id, {R"({"role":"user","message":{"content":[{"type":"text","text":"B"}]}})"});
    EXPECT_FALSE(read(id).cursorPendingQuestion);
    EXPECT_FALSE(read(id).isWaitingOnQuestion());

    // A subagent's transcript lies in another conversation's folder.
    SessionSnapshot copy = read(id);
    // The path has the expected agent-transcripts shape, but its folder carries another
    // conversation's id. Raising this ask would put a subagent's question on the wrong card.
    EXPECT_TRUE(TranscriptQuestions::applyCursorQuestionSignal(CursorQuestionSignal::pending("X"), copy, id,
                                                    folder.file("agent-transcripts/11111111-2222-3333-4444-555555555555/x.jsonl"),
                                                    store.statusEngine())
                    .isIgnored());
}

TEST_F(AppStateTranscriptsTest, codexPermissionAsksAreShownWithTheirKinds) {
    // Internet is named before files, and an empty list falls back to the general wording, so the
    // line never ends without saying what is asked for.
    EXPECT_EQ(TranscriptQuestions::codexPermissionAskLine({CodexPermissionKind::network, CodexPermissionKind::fileSystem}),
              "Asks for internet and file access");
    EXPECT_EQ(TranscriptQuestions::codexPermissionAskLine({CodexPermissionKind::fileSystem}), "Asks for file access");
    EXPECT_EQ(TranscriptQuestions::codexPermissionAskLine({CodexPermissionKind::network}), "Asks for internet access");
    EXPECT_EQ(TranscriptQuestions::codexPermissionAskLine({}), "Asks for permission");

    const std::string path = folder.write("rollout.jsonl", "");
    card("c1", "codex").transcriptPath = path;
    store.transcriptTailer().attachedTranscriptPaths["c1"] = path;
    // Built by hand and not scanned from lines, so the test covers only what the store does with
    // the signal and not how a rollout line is recognised.
    ConversationTailDelta delta;
    delta.sessionId = "c1";
    delta.codexPermissionAsk = CodexPermissionAskSignal::standing("P", {CodexPermissionKind::network});
    store.transcriptDelta().applyTranscriptDelta(delta);
    EXPECT_EQ(read("c1").codexQuestionHeader, "Asks for internet access");
    ASSERT_EQ(store.carriedAsks().codexAppAsks.at("c1").size(), 1u);

    // Carries the turn's end and nothing about call "P". The permission ask has to fall with the
    // turn, since no separate record comes to close it.
    ConversationTailDelta turnEnd;
    turnEnd.sessionId = "c1";
    turnEnd.turnStatus = ConversationTurnStatus::idle;
    store.transcriptDelta().applyTranscriptDelta(turnEnd);
    EXPECT_FALSE(store.carriedAsks().codexAppAsks.contains("c1")) << "a turn end lowers the open permission asks";
    EXPECT_FALSE(read("c1").codexQuestionHeader);
}

TEST_F(AppStateTranscriptsTest, tailReadersReadTheFilesLastBytes) {
    // An empty file gives no value at all, just as the missing file below does, so a caller has
    // one case to handle and not an empty string besides.
    EXPECT_FALSE(TranscriptTailer::readTranscriptTailData(folder.write("empty.jsonl", ""), 131072));
    // The file is larger than the limit: of 200,000 bytes the first 68,928 are skipped and exactly
    // the last 131,072 are returned.
    const auto tail = TranscriptTailer::readTranscriptTailData(folder.write("big.jsonl", std::string(200'000, 'x')), 131072);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->size(), 131072u);
    EXPECT_FALSE(TranscriptTailer::readTranscriptTailData(folder.file("missing"), 131072));

    const std::string error = R"({"type":"assistant","error":"rate_limit","message":{"content":"Limit"}})";
    // Ten thousand blanks follow the record on a line of their own. The whole file still fits into
    // the 65,536 bytes asked for, so the error is found only if the search passes over the blank
    // line to the last real record.
    const std::string path = folder.write("t.jsonl", error + "\n" + std::string(10'000, ' ') + "\n");
    const auto record = TranscriptTailer::transcriptTailError(path, 65536);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isRateLimit);
}

TEST_F(AppStateTranscriptsTest, theCommandLineQuestionsControllerAnswersTheSessionsItOwns) {
    RecordingQuestionsController controller;
    controller.owned = {"owned"};
    // The services keep a plain pointer to this local controller, so it must be set back to null
    // before the test ends.
    store.services().codexCLIQuestionsController = &controller;
    for (const std::string id : {"owned", "shown"}) {
        const std::string path = folder.write(id + ".jsonl", "");
        card(id, "codex").transcriptPath = path;
        store.transcriptTailer().attachedTranscriptPaths[id] = path;
        apply(id, {codexQuestionLine});
    }
    EXPECT_FALSE(read("owned").isWaitingOnQuestion()) << "the controller raises the owned session's question";
    EXPECT_TRUE(read("shown").isWaitingOnQuestion());
    // A read without any question event. It still has to be reported, and it accounts for the last
    // expected entry, with zero events and no legacy call.
    apply("shown", {doneReply});
    using Received = RecordingQuestionsController::Received;
    // The reads come through apply() and so count as live, not as backfill. The attach test
    // further down expects the opposite flag for the same question line.
    EXPECT_EQ(controller.received, (std::vector<Received>{{1, "owned", false, "C"}, {1, "shown", false, "C"},
                                                          {0, "shown", false, std::nullopt}}))
        << "every read reaches the controller, owned or not, with the pending call as the legacy call";
    // Taken out while the controller still exists: as a local it is destroyed before the fixture
    // and its store, which would otherwise be left with a dangling pointer.
    store.services().codexCLIQuestionsController = nullptr;
}

TEST_F(AppStateTranscriptsTest, aStandingPermissionAskIsMarkedStandingForTheNeedsYouShortcut) {
    const struct {
        const char* id;
        CodexPermissionAskSignal signal;
        bool startsShortcut;
    } cases[] = {
        {"standing", CodexPermissionAskSignal::standing("P1", {}), false},
        {"asked", CodexPermissionAskSignal::asked("P2", {}), true},
    };
    // As after the launch's restore, when the store's own refresh no longer seeds the ledger.
    store.needsYouShortcut().setSeedDone();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string path = folder.write(std::string(c.id) + ".jsonl", "");
        card(c.id, "codex").transcriptPath = path;
        store.transcriptTailer().attachedTranscriptPaths[c.id] = path;
        ConversationTailDelta delta;
        delta.sessionId = c.id;
        delta.codexPermissionAsk = c.signal;
        store.transcriptDelta().applyTranscriptDelta(delta);
        // Both cards must need the user. Otherwise the absence of the standing one from the
        // ledger's answer could simply mean that no ask was raised.
        ASSERT_EQ(read(c.id).status, AgentActivity::needsInput);
        // The tailer's own ledger is asked, and not a new one, because it is the one that the
        // delta's handling can have marked. The standing ask was there before it was read, so it
        // must not start the shortcut, while the asked one must.
        const std::set<std::string> waiting =
            store.transcriptTailer().shortcutLedger.observe({needingYou(c.id, read(c.id))}, false);
        EXPECT_EQ(waiting.contains(c.id), c.startsShortcut);
    }
}

TEST_F(AppStateTranscriptsTest, aFreshCodexAskOpensTheListWhenItIsAnsweredInTheDesktopApp) {
    // A card the desktop app hosts has its asks answered there.
    const auto answeredInDesktopApp = [&](const std::string& id) {
        // The card must already exist, since at() throws for an unknown id, so this is called
        // after attached().
        store.sessions().at(id).termBundleId = "com.openai.codex";
    };
    // Writes the rollout, adds a working Codex card and enters the path in
    // attachedTranscriptPaths, without which the ask would be ignored. The head defaults to the
    // desktop app's, so a test of another origin has to pass its own.
    const auto attached = [&](const std::string& id, const std::string& head = desktopRolloutHead) {
        const std::string path = folder.write(id + ".jsonl", head);
        card(id, "codex").transcriptPath = path;
        store.transcriptTailer().attachedTranscriptPaths[id] = path;
    };
    const auto permission = [](const std::string& id, const std::string& callId) {
        ConversationTailDelta delta;
        delta.sessionId = id;
        delta.codexPermissionAsk = CodexPermissionAskSignal::asked(callId, {});
        return delta;
    };

    // Only a Codex card's asks are the desktop app's to answer.
    attached("terminal", R"({"type":"session_meta","payload":{"originator":"codex_cli_rs"}})" "\n");
    // attached() has made this a Codex card, so the source is changed afterwards and before the
    // ask is applied.
    store.sessions().at("terminal").source = "claude";
    store.transcriptDelta().applyTranscriptDelta(permission("terminal", "P"));
    EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "answered elsewhere: the panel stays shut";

    attached("app");
    answeredInDesktopApp("app");
    store.transcriptDelta().applyTranscriptDelta(permission("app", "P"));
    EXPECT_EQ(store.surface(), IslandSurface::sessionList()) << "the ask is answered in the app, so the list opens";
    EXPECT_EQ(store.activeSessionId(), "app");

    // A question alone obeys the question setting; with a fresh permission in the same read the
    // permission's kind decides.
    SettingsStore::defaults()->set(false, "autoOpenOnQuestion");
    // Automatic opening for questions is off from here on, so when the list opens in the second
    // pass, the permission ask must be the cause.
    for (const bool withPermission : {false, true}) {
        SCOPED_TRACE(withPermission);
        // The surface is closed before each pass, because the permission ask above has already
        // opened the list and the question-only pass expects it shut.
        store.setSurface(IslandSurface::collapsed());
        const std::string id = withPermission ? "both" : "question";
        attached(id);
        answeredInDesktopApp(id);
        ConversationTailDelta delta = withPermission ? permission(id, "P") : ConversationTailDelta{};
        // Set in both cases, since the delta for the question alone starts out empty and has no
        // session id yet.
        delta.sessionId = id;
        delta.codexQuestion = CodexQuestionSignal::pending("C", {});
        store.transcriptDelta().applyTranscriptDelta(delta);
        ASSERT_EQ(read(id).status, AgentActivity::needsInput);
        EXPECT_EQ(store.surface(), withPermission ? IslandSurface::sessionList() : IslandSurface::collapsed());
        EXPECT_EQ(store.activeSessionId(), id) << "the card becomes active either way";
    }

    // An ask card on screen is never replaced, and nothing else moves.
    store.setSurface(IslandSurface::approvalCard("app"));
    attached("later");
    answeredInDesktopApp("later");
    store.transcriptDelta().applyTranscriptDelta(permission("later", "Q"));
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("app"));
    // "both" was made active by the last pass of the loop. The new ask for "later" changes neither
    // the surface nor the active card while an ask card is on screen.
    EXPECT_EQ(store.activeSessionId(), "both");
}

TEST_F(AppStateTranscriptsTest, asyncQuestionsAnsweredOrWithdrawnInTheSameReadAreNeverRaised) {
    const std::string path = folder.write("app.jsonl", desktopRolloutHead);
    card("app", "codex").transcriptPath = path;
    store.transcriptTailer().attachedTranscriptPaths["app"] = path;
    // Hands over all signals in one delta, as a single read would. What counts is the state after
    // the last of them, so their order within the list matters.
    const auto events = [&](std::vector<CodexAsyncQuestionSignal> signals) {
        ConversationTailDelta delta;
        delta.sessionId = "app";
        delta.codexAsyncQuestionEvents = std::move(signals);
        store.transcriptDelta().applyTranscriptDelta(delta);
    };
    const auto sounds = [&] { return std::count(fixture.sounds.begin(), fixture.sounds.end(), "PermissionRequest"); };

    // Call "A" is asked and answered within one read, so nothing is left to show. Raising it
    // signal by signal would play a sound for a question that is already settled.
    events({CodexAsyncQuestionSignal::asked("A", {}), CodexAsyncQuestionSignal::replied({"A"})});
    // The clearing names no call and takes back whatever was asked before it in the same read,
    // here "B".
    events({CodexAsyncQuestionSignal::asked("B", {}), CodexAsyncQuestionSignal::cleared()});
    EXPECT_FALSE(store.carriedAsks().codexAppAsks.contains("app"));
    EXPECT_FALSE(read("app").isWaitingOnQuestion());
    EXPECT_EQ(sounds(), 0);

    // The reply comes first and names "X", so it neither answers "C" nor closes what follows it.
    // One ask stands and one sound plays, the first in this test.
    events({CodexAsyncQuestionSignal::replied({"X"}), CodexAsyncQuestionSignal::asked("C", {})});
    ASSERT_EQ(store.carriedAsks().codexAppAsks.at("app").size(), 1u) << "a reply to another call leaves a later ask standing";
    EXPECT_TRUE(read("app").isWaitingOnQuestion());
    EXPECT_EQ(sounds(), 1);

    ConversationTailDelta turnEnd;
    turnEnd.sessionId = "app";
    turnEnd.turnStatus = ConversationTurnStatus::idle;
    store.transcriptDelta().applyTranscriptDelta(turnEnd);
    EXPECT_FALSE(store.carriedAsks().codexAppAsks.contains("app")) << "a turn end lowers the open question asks";
}

TEST_F(AppStateTranscriptsTest, aReadWhoseAsksChangeNothingRefreshesNothing) {
    card("c1", "codex");  // not attached: every ask of its reads is ignored
    // Taken after the card is added, so that the comparison covers only the delta. Its permission
    // ask is ignored, and its clearing finds nothing to withdraw.
    const std::int64_t refreshes = store.derivedStateRefreshCount();
    ConversationTailDelta delta;
    delta.sessionId = "c1";
    delta.codexPermissionAsk = CodexPermissionAskSignal::asked("P", {});
    delta.codexAsyncQuestion = CodexAsyncQuestionSignal::cleared();
    store.transcriptDelta().applyTranscriptDelta(delta);
    EXPECT_EQ(store.derivedStateRefreshCount(), refreshes);
    EXPECT_FALSE(read("c1").isWaitingOnQuestion());
}

TEST_F(AppStateTranscriptsTest, progressAndOriginRecordsReachTheDoneFrontiersOfTheirCards) {
    // The provider's session id differs from the card's own id, so the record for "provider-7"
    // below reaches this card only if the lookup also goes by that field.
    card("parent", "claude").providerSessionId = "provider-7";
    store.sessions().at("parent").manuallyDone = true;
    card("child", "claude").manuallyDone = true;
    // One fact serves all the records in this test, so they differ only in the session they name
    // as their origin.
    ProgressFact fact{ProgressChildKey{"claude", "agent-7", "born-1"}, "batch", "tool:1", ProgressFactKind::started,
                      ProgressStamp{"stream", 3, "id-3", fixture.now}, std::nullopt};

    ConversationTailDelta delta;
    delta.sessionId = "child";
    delta.originWindow = TranscriptOriginWindow{"epoch-1", 80, {}};
    // The first record belongs to the parent although the read is the child's. The second names a
    // session without a card and has to be skipped without adding one, which the session count of
    // two confirms.
    delta.progressRecords = {ProgressOriginRecord{"provider-7", fact, std::nullopt, std::nullopt},
                             ProgressOriginRecord{"nobody", fact, std::nullopt, std::nullopt}};
    store.transcriptDelta().applyTranscriptDelta(delta);
    ASSERT_TRUE(read("parent").doneActivityFrontier) << "found by its provider's session id";
    // The cursor's key is "child:" and the three parts of the child key, each encoded in Base64
    // and joined by colons. Base64 text has no colon of its own, so the parts cannot run into each
    // other.
    EXPECT_TRUE(read("parent").doneActivityFrontier->sourceCursors->contains(
        "child:" + Base64::encoded(bytesOf("claude")) + ":" + Base64::encoded(bytesOf("agent-7")) + ":" +
        Base64::encoded(bytesOf("born-1"))));
    ASSERT_TRUE(read("child").doneActivityFrontier) << "the window reaches the read's own card";
    EXPECT_EQ(read("child").doneActivityFrontier->sourceCursors->at("transcript").epoch, "epoch-1");
    EXPECT_EQ(read("child").doneActivityFrontier->sourceCursors->at("transcript").consumedThrough, 80u);
    EXPECT_EQ(store.sessionMap().size(), 2u);

    // A read of a card that went still saves the parent it changed.
    const std::string sessionsFile = fixture.environment.file("home") + "/.torvel/sessions.json";
    // Removed so that finding the file again at the end proves a new save. The save is not made
    // within the call, which is why the test polls for it with the event loop running.
    std::filesystem::remove(sessionsFile);
    // The first half has already set this frontier. Cleared, it can come back only through the
    // orphan's record, which this time names the parent by its card id and not by its provider's
    // id.
    store.sessions().at("parent").doneActivityFrontier.reset();
    ConversationTailDelta orphan;
    orphan.sessionId = "gone";
    orphan.progressRecords = {ProgressOriginRecord{"parent", fact, std::nullopt, std::nullopt}};
    store.transcriptDelta().applyTranscriptDelta(orphan);
    EXPECT_FALSE(store.sessionMap().contains("gone"));
    EXPECT_TRUE(read("parent").doneActivityFrontier);
    EXPECT_TRUE(runEventLoopUntil([&] { return std::filesystem::exists(sessionsFile); }, 4));
}

TEST_F(AppStateTranscriptsTest, attachingCatchesTheCardUpWithItsTranscript) {
    const std::string claude = folder.write(
        "c.jsonl", R"({"type":"user","message":{"content":"Fix the build"}})" "\n" + doneReply + "\n" +
                       R"({"type":"user","message":{"content":"Thanks"}})" "\n");
    card("claude", "claude").transcriptPath = claude;
    store.transcriptTailer().attachTranscriptTailerIfNeeded("claude");
    ASSERT_EQ(read("claude").recentMessages.size(), 3u);
    EXPECT_EQ(read("claude").lastUserPrompt, "Thanks");
    EXPECT_EQ(read("claude").lastAssistantMessage, "Done.");

    // A Codex rollout's pending question: the controller hears of it as a catch-up read and, for
    // a session it owns, raises it itself; the store's own raise counts as already standing.
    RecordingQuestionsController controller;
    controller.owned = {"owned"};
    store.services().codexCLIQuestionsController = &controller;
    for (const std::string id : {"owned", "shown"}) {
        // The question is in the file before the attach, so it comes in with the first read, and
        // the controller is told that this is a backfill. The calls are otherwise those of the
        // live test above.
        const std::string path = folder.write(id + ".jsonl", codexQuestionLine + "\n");
        card(id, "codex").transcriptPath = path;
        store.transcriptTailer().attachTranscriptTailerIfNeeded(id);
    }
    // Cleared as soon as the attaches are done and before the fatal assertions below, which would
    // leave the test early with the store still pointing at the local controller.
    store.services().codexCLIQuestionsController = nullptr;
    using Received = RecordingQuestionsController::Received;
    EXPECT_EQ(controller.received, (std::vector<Received>{{1, "owned", true, "C"}, {1, "shown", true, "C"}}));
    EXPECT_FALSE(read("owned").isWaitingOnQuestion());
    EXPECT_TRUE(read("owned").recentMessages.empty()) << "a Codex card's messages are not read here";
    ASSERT_EQ(read("shown").status, AgentActivity::needsInput);
    EXPECT_TRUE(store.transcriptTailer().shortcutLedger.observe({needingYou("shown", read("shown"))}, false).empty());
    EXPECT_TRUE(read("shown").lastStirAt) << "the rollout's modification time stirs the tidy clock";
}

// A hook can bring the reply before the agent has written it out: the first read of the file,
// which holds only the prompt yet, keeps it, and the reply's own line adds nothing later.
TEST_F(AppStateTranscriptsTest, attachingKeepsWhatTheCardShowsPastTheTranscriptsNewestLine) {
    const std::string path = folder.write(
        "s1.jsonl", R"({"type":"user","message":{"content":"Fix the build"}})" "\n");
    SessionSnapshot& hooked = card("s1", "claude");
    hooked.transcriptPath = path;
    hooked.lastUserPrompt = "Fix the build";
    hooked.lastAssistantMessage = "Done.";
    // The card is one message ahead of the file, which holds the prompt alone. Replacing the
    // card's list with the file's would lose the reply until its line was written.
    hooked.recentMessages = {ChatMessage(true, "Fix the build"), ChatMessage(false, "Done.")};
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s1");
    // Reduces each message to who wrote it and its text, so the comparisons below check the order
    // and the speaker together and leave other fields aside.
    const auto texts = [&] {
        std::vector<std::pair<bool, std::string>> lines;
        for (const ChatMessage& message : read("s1").recentMessages) lines.emplace_back(message.isUser, message.text);
        return lines;
    };
    using Lines = std::vector<std::pair<bool, std::string>>;
    // The file's newest line, the prompt, is found again on the card, so what the card shows after
    // it is kept and the prompt is not added a second time.
    EXPECT_EQ(texts(), (Lines{{true, "Fix the build"}, {false, "Done."}}));
    EXPECT_EQ(read("s1").lastAssistantMessage, "Done.");

    // The reply's line and the next prompt, once the agent writes them out.
    apply("s1", {doneReply, R"({"type":"user","message":{"content":"Now the docs"}})"});
    // The read brought two lines but adds one message: "Done." equals the reply already shown, and
    // only the new prompt makes the list grow from two to three.
    EXPECT_EQ(texts(), (Lines{{true, "Fix the build"}, {false, "Done."}, {true, "Now the docs"}}));

    // Messages of another conversation than the file's are not carried into it.
    const std::string other = folder.write("s2.jsonl", R"({"type":"user","message":{"content":"Hello"}})" "\n");
    SessionSnapshot& stale = card("s2", "claude", AgentActivity::idle);
    stale.transcriptPath = other;
    // Neither text occurs in the file, so nothing links these messages to its conversation. Both
    // are dropped, and the file's one line is all that remains.
    stale.recentMessages = {ChatMessage(true, "Older"), ChatMessage(false, "Older reply")};
    store.transcriptTailer().attachTranscriptTailerIfNeeded("s2");
    ASSERT_EQ(read("s2").recentMessages.size(), 1u);
    EXPECT_EQ(read("s2").recentMessages.back().text, "Hello");
}

} // namespace
} // namespace torvel
