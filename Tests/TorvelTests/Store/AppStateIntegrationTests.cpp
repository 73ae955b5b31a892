/*
 * Feeds agent hook payloads through bridge processes into a store and checks the session cards,
 * the permission queue and the island surface that come out. Nothing moves unless the event loop
 * is pumped, so the tests take a step (a hook, a line written to a transcript, an answer) and then
 * wait on a condition with a deadline. Hooks that only report are run to their end, while
 * permission hooks stay alive as BridgeRun objects, because their answer is printed only after the
 * store has decided. Transcript tests need a hook to name the file before lines written to it can
 * reach a card.
 */
#include "Torvel/Store/AppState.h"
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"
#include "Support/BridgeRun.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// The real bridge, the real hook server and a real store on one event loop.
class AppStateWithBridge : public testing::StoreWithBridge {
protected:

    // Runs one hook to its end and gives what it printed.
    std::string runHook(const std::string& payload, const std::string& source = "claude") {
        // The bridge is polled from inside the loop because the server and the store that must
        // serve it run on that same loop; a blocking wait for the process here would stop them.
        BridgeRun bridge(environment.bridgeEnvironment(), payload, source);
        // EXPECT and not ASSERT: gtest's fatal macros return void, so they cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10)) << payload;
        EXPECT_EQ(bridge.exitStatus, 0);
        return bridge.printed;
    }

    // Lies under the test environment's own home folder, so the file can be absent at the start
    // and its first appearance marks the first save.
    std::string sessionsFile() const { return environment.file("home") + "/.torvel/sessions.json"; }
};

// Four hooks of one session id make up the burst. The store must fold them into one card, and the
// save must come once, counted from the last of them and not from the first.
TEST_F(AppStateWithBridge, aTurnMakesOneCardThatEndsJustFinishedAndIsSavedOnce) {
    const std::string cwd = environment.file("project");
    std::filesystem::create_directories(cwd);
    // Members without the outer braces, so that each payload can put its event name in front and
    // its own fields behind. The last raw piece closes the quote around cwd.
    const std::string common = R"("session_id":"turn-1","cwd":")" + cwd + R"(")";
    runHook(R"({"hook_event_name":"UserPromptSubmit",)" + common + R"(,"prompt":"add the tests"})");
    // Checked before the turn goes on, since the Stop hook below replaces this status.
    EXPECT_EQ(store.sessionMap().at("turn-1").status, AgentActivity::working);
    runHook(R"({"hook_event_name":"PreToolUse",)" + common +
            R"(,"tool_name":"Bash","tool_use_id":"t1","tool_input":{"command":"make"}})");
    runHook(R"({"hook_event_name":"PostToolUse",)" + common +
            R"(,"tool_name":"Bash","tool_use_id":"t1","tool_response":{"stdout":"ok"}})");
    runHook(R"({"hook_event_name":"Stop",)" + common + R"(,"prompt_response":"All tests pass."})");
    // Taken after the last bridge has exited, a little later than the store heard of the event.
    // The wait measured from here can therefore be slightly under 2 s, which is why the bound
    // below is 1.8.
    const auto burstEnded = std::chrono::steady_clock::now();

    // Asserted first because the lookup on the next line throws when the card is not there.
    ASSERT_EQ(store.sessionMap().size(), 1u);
    const SessionSnapshot& card = store.sessionMap().at("turn-1");
    EXPECT_EQ(card.status, AgentActivity::finishedFlare);
    EXPECT_EQ(card.cwd, cwd);
    EXPECT_EQ(store.status(), AgentActivity::finishedFlare);
    EXPECT_EQ(store.totalSessionCount(), 1);
    EXPECT_EQ(store.surface(), IslandSurface::completionCard("turn-1"));

    EXPECT_FALSE(std::filesystem::exists(sessionsFile())) << "the save waits for 2 s of quiet";
    // The 4 s deadline covers the 2 s of quiet with room for a slow machine.
    ASSERT_TRUE(runEventLoopUntil([&] { return std::filesystem::exists(sessionsFile()); }, 4));
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - burstEnded).count();
    EXPECT_GT(waited, 1.8);
    // The inode and the write time are kept to recognise a second save: one that puts a new file
    // in place changes the inode, one that rewrites the same file changes the time.
    struct stat first {};
    ASSERT_EQ(::stat(sessionsFile().c_str(), &first), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may read and write,
    // nobody else has access.
    EXPECT_EQ(first.st_mode & 0777, 0600u);
    // Longer than the 2 s quiet period, so a save still pending from an event of the burst would
    // have happened by the end of it.
    runEventLoopFor(2.5);
    struct stat later {};
    ASSERT_EQ(::stat(sessionsFile().c_str(), &later), 0);
    EXPECT_EQ(later.st_ino, first.st_ino) << "one save for the whole burst";
    EXPECT_EQ(later.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
}

// Two sessions ask at once. Both stay queued, the island shows the older one, and each bridge gets
// the answer given for its own prompt id.
TEST_F(AppStateWithBridge, heldPermissionsAreAnsweredThroughTheStoreInArrivalOrder) {
    BridgeRun first(environment.bridgeEnvironment(), R"({"hook_event_name":"PermissionRequest","session_id":"a",)"
                                      R"("tool_name":"Bash","tool_input":{"command":"make"}})");
    // The second bridge starts only once the first ask is queued. Two processes started together
    // could connect in either order, and the test rests on "a" being first.
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    BridgeRun second(environment.bridgeEnvironment(), R"({"hook_event_name":"PermissionRequest","session_id":"b",)"
                                       R"("tool_name":"Write","tool_input":{"file_path":"/tmp/x"}})");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 2; }, 10));
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("a"));
    EXPECT_EQ(store.sessionMap().at("a").status, AgentActivity::needsInput);
    // Gives both bridges time in which they could exit. Polling them straight away would find them
    // running whether or not they wait for an answer.
    runEventLoopFor(0.3);
    EXPECT_FALSE(first.poll()) << "the bridge waits for the user";
    EXPECT_FALSE(second.poll());

    // Both ids are copied out before anything is answered, because an answered ask leaves the
    // queue and the other one then moves from index 1 to index 0.
    const std::string firstPrompt = store.permissions()[0].promptId;
    const std::string secondPrompt = store.permissions()[1].promptId;
    store.approvePermission(false, firstPrompt);
    ASSERT_TRUE(runEventLoopUntil([&] { return first.poll(); }, 10));
    EXPECT_EQ(first.printed, StatusReplies::allow());
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("b")) << "the next ask takes the island";
    // Answering the first ask must not release the second, which is still undecided.
    EXPECT_FALSE(second.poll());

    // With no ask left to take its place after this one, the island has to collapse instead of
    // showing another card.
    store.denyPermission(secondPrompt);
    ASSERT_TRUE(runEventLoopUntil([&] { return second.poll(); }, 10));
    EXPECT_EQ(second.printed, StatusReplies::deny());
    EXPECT_TRUE(store.permissions().empty());
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
}

// Runs the four orders twice, once with an empty queue and once behind a dismissed ask, which
// makes eight rounds. In each the new ask must take the island and become the active session.
TEST_F(AppStateWithBridge, anAskOpensItsCardInEveryArrivalOrder) {
    // What the store knows when the ask arrives: nothing of the session, a running turn, nothing
    // but with two more asks close behind, or a turn that has already ended.
    enum class Order { firstEvent, afterPrompt, burstOfThree, laterAskOfAKnownSession };
    const auto ask = [](const std::string& session) {
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + session +
               R"(","cwd":"/tmp","tool_name":"Bash","tool_input":{"command":"make"}})";
    };
    const auto prompt = [](const std::string& session) {
        return R"({"hook_event_name":"UserPromptSubmit","session_id":")" + session + R"(","cwd":"/tmp","prompt":"go"})";
    };
    // Holds the bridges beyond the lambda that starts them, so that they keep waiting until the
    // round withdraws them.
    std::vector<std::unique_ptr<BridgeRun>> waiting;
    // Starts an ask and returns once it is queued, leaving its bridge waiting. The count is
    // compared with the one before the call because a dismissed ask or an earlier one of the burst
    // may already be in the queue.
    const auto hold = [&](const std::string& payload) {
        const std::size_t before = store.permissions().size();
        waiting.push_back(std::make_unique<BridgeRun>(environment.bridgeEnvironment(), payload));
        ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == before + 1; }, 10)) << payload;
    };
    int round = 0;
    for (const bool askHiddenInFront : {false, true}) {
        for (const Order order :
             {Order::firstEvent, Order::afterPrompt, Order::burstOfThree, Order::laterAskOfAKnownSession}) {
            // A failure inside the loops would otherwise name only a line shared by all eight
            // rounds.
            SCOPED_TRACE("order " + std::to_string(static_cast<int>(order)) +
                         (askHiddenInFront ? ", behind a dismissed ask" : ""));
            // A new id each round, s1 to s8, because the cards of earlier rounds are not removed
            // and a reused id would no longer be a first event.
            const std::string session = "s" + std::to_string(++round);
            if (askHiddenInFront) {
                // The user dismissed an earlier ask: it stays queued but nothing shows it.
                hold(ask("dismissed-" + session));
                ASSERT_EQ(store.surface(), IslandSurface::approvalCard("dismissed-" + session));
                // The dismissal hides the ask without answering it, so the queue still has it at
                // its head. The new ask must open its card even though it is not first in line.
                store.appState().dismissPermissionPrompt();
                ASSERT_EQ(store.surface(), IslandSurface::collapsed());
            }
            switch (order) {
            case Order::firstEvent: hold(ask(session)); break;
            case Order::afterPrompt:
                runHook(prompt(session));
                hold(ask(session));
                break;
            case Order::burstOfThree:
                // The first ask of the burst has to keep the island: the check after the switch
                // expects the plain session id and not "-b" or "-c".
                hold(ask(session));
                hold(ask(session + "-b"));
                hold(ask(session + "-c"));
                break;
            case Order::laterAskOfAKnownSession:
                runHook(prompt(session));
                runHook(R"({"hook_event_name":"Stop","session_id":")" + session + R"(","cwd":"/tmp"})");
                // A Stop hook can leave the session's completion card on the island. Collapsing it
                // first means that the approval card seen afterwards was opened by the ask.
                store.setSurface(IslandSurface::collapsed());
                hold(ask(session));
                break;
            }
            EXPECT_EQ(store.surface(), IslandSurface::approvalCard(session));
            EXPECT_EQ(store.activeSessionId(), session);
            // Withdraw every ask of the round so the next starts with nothing queued.
            for (const std::unique_ptr<BridgeRun>& bridge : waiting) bridge->kill();
            waiting.clear();
            // Withdrawal reaches the store through the event loop, not within kill(). Going on at
            // once would let the queue shrink while hold() waits for it to grow by one.
            ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().empty(); }, 10));
            store.setSurface(IslandSurface::collapsed());
        }
    }
}

// A bridge that dies without an answer must not leave anything behind: no queued ask, no card that
// claims to need input, no approval card and no connection context in the server.
TEST_F(AppStateWithBridge, killingAWaitingBridgeWithdrawsItsAsk) {
    BridgeRun bridge(environment.bridgeEnvironment(),
                  R"({"hook_event_name":"PermissionRequest","session_id":"k","tool_name":"Bash"})");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("k"));
    bridge.kill();
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().empty(); }, 10));
    EXPECT_NE(store.sessionMap().at("k").status, AgentActivity::needsInput);
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    // Waits on its own condition, since the server need not have dropped the connection at the
    // moment the store dropped the ask.
    EXPECT_TRUE(runEventLoopUntil([&] { return server->connectionContextCount() == 0; }));
}

TEST_F(AppStateWithBridge, aHookCardFollowsItsTranscriptAsItGrows) {
    const std::string transcript = environment.file("project/t-1.jsonl");
    std::filesystem::create_directories(environment.file("project"));
    // The file has a line before the hook names it, so the tailer attaches to a transcript with
    // history in it.
    std::ofstream(transcript) << R"({"type":"user","message":{"content":"earlier"}})" "\n";
    const std::string common = R"("session_id":"t-1","cwd":")" + environment.file("project") +
                               R"(","transcript_path":")" + transcript + R"(")";
    runHook(R"({"hook_event_name":"UserPromptSubmit",)" + common + R"(,"prompt":"add the tests"})");
    ASSERT_EQ(store.sessionMap().at("t-1").status, AgentActivity::working);

    // The tailer attaches on its own queue from the file's end at that moment: a line written
    // before it runs counts as history. Append until the card shows one written after it.
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            // Looked at before writing, so that no further copy is appended once the card shows
            // the text. The same line may end up in the file several times, which leaves the last
            // message unchanged.
            if (store.sessionMap().at("t-1").lastAssistantMessage == "Done.") return true;
            std::ofstream(transcript, std::ios::app)
                << R"({"type":"assistant","message":{"content":[{"type":"text","text":"Done."}]}})" "\n";
            return false;
        },
        5));

    // One write is enough from here on: the card has shown an appended line, so the tailer is
    // known to be attached. The line carries an error and a status beside its text, and that text
    // becomes the stall's sentence.
    std::ofstream(transcript, std::ios::app)
        << R"({"type":"assistant","error":"rate_limit","apiErrorStatus":429,"message":{"content":[{"type":"text","text":"Usage limit reached"}]}})" "\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().at("t-1").limitStall.has_value(); }, 5));
    EXPECT_EQ(store.sessionMap().at("t-1").limitStall->sentence(), "Usage limit reached");
}

// The tailer attaches on its own queue from the file's end at that moment, so a line written
// before it runs counts as history: the line is written again until the card shows it.
bool appendUntil(const std::string& path, const std::string& line, const std::function<bool()>& shows) {
    return runEventLoopUntil(
        [&] {
            // The check comes first, so writing stops as soon as the condition holds. The line can
            // be appended more than once, so callers must pass one whose repetition does not
            // change the result they wait for.
            if (shows()) return true;
            std::ofstream(path, std::ios::app) << line << "\n";
            return false;
        },
        5);
}

// After the opening hook no other hook runs: turn ends, turn starts, the question and the abort
// all reach the card from lines in the rollout file alone.
TEST_F(AppStateWithBridge, aCodexCardFollowsItsRolloutsTurnsAndQuestions) {
    std::filesystem::create_directories(environment.file("project"));
    const std::string rollout = environment.file("project/rollout-c1.jsonl");
    std::ofstream(rollout) << R"({"type":"session_meta","payload":{"id":"c1","originator":"codex_cli_rs"}})" "\n";
    runHook(R"({"hook_event_name":"UserPromptSubmit","session_id":"c1","prompt":"go","cwd":")" +
                environment.file("project") + R"(","transcript_path":")" + rollout + R"("})",
            "codex");
    // The lambda returns a copy, so each call reads the card as it stands then and no reference is
    // held while the event loop changes the map.
    const auto card = [&] { return store.sessionMap().at("c1"); };
    ASSERT_EQ(card().source, "codex");
    ASSERT_EQ(bucket(card().status), StatusBucket::running);

    // The prompt hook has left the card running, so leaving that bucket shows that the end of T1
    // was read. It also shows that the tailer is attached, and later lines need only one write.
    ASSERT_TRUE(appendUntil(rollout, R"({"type":"event_msg","payload":{"type":"task_complete","turn_id":"T1"}})",
                            [&] { return bucket(card().status) != StatusBucket::running; }));
    // A second turn puts the card back to running, so that the question and the abort below have a
    // live turn to act on.
    std::ofstream(rollout, std::ios::app) << R"({"type":"event_msg","payload":{"type":"task_started","turn_id":"T2"}})" "\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return bucket(card().status) == StatusBucket::running; }, 5));

    // The arguments are JSON packed into a string, hence the escaped quotes. The card takes the
    // header from inside that string, and the call id Q1 is what the answer below refers to.
    std::ofstream(rollout, std::ios::app)
        << R"({"type":"response_item","payload":{"type":"function_call","name":"request_user_input","call_id":"Q1","arguments":"{\"questions\":[{\"id\":\"q\",\"header\":\"Pick one\",\"question\":\"Which?\"}]}"}})" "\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return card().isWaitingOnQuestion(); }, 5));
    EXPECT_EQ(card().codexQuestionHeader, "Pick one");
    // The output carries the same call id, Q1, and with it the card stops waiting.
    std::ofstream(rollout, std::ios::app)
        << R"({"type":"response_item","payload":{"type":"function_call_output","call_id":"Q1","output":"{\"answers\":{\"q\":{\"answers\":[\"A\"]}}}"}})" "\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return !card().isWaitingOnQuestion(); }, 5));

    std::ofstream(rollout, std::ios::app) << R"({"type":"event_msg","payload":{"type":"turn_aborted","turn_id":"T2"}})" "\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return bucket(card().status) != StatusBucket::running; }, 5));
    // Both turns left the running bucket, but this one did so through turn_aborted, and the card
    // has to keep that difference.
    EXPECT_TRUE(card().interrupted);
}

TEST_F(AppStateWithBridge, aCursorCardShowsItsTranscriptsQuestionUntilTheNextUserLine) {
    const std::string id = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
    // The session id names both the folder and the file inside it, below the environment's own
    // home.
    const std::string folder = environment.file("home/.cursor/projects/p/agent-transcripts/" + id);
    std::filesystem::create_directories(folder);
    const std::string transcript = folder + "/" + id + ".jsonl";
    std::ofstream(transcript) << R"({"role":"user","message":{"content":[{"type":"text","text":"start"}]}})" "\n";
    runHook(R"({"hook_event_name":"beforeSubmitPrompt","session_id":")" + id + R"(","prompt":"go","transcript_path":")" +
                transcript + R"("})",
            "cursor");
    const auto card = [&] { return store.sessionMap().at(id); };
    // The appended line may be repeated until the tailer is attached. The text expected below
    // still counts the questions of one line, not those of the copies.
    ASSERT_TRUE(appendUntil(
        transcript,
        R"({"role":"assistant","message":{"content":[{"type":"tool_use","name":"AskUserQuestion","input":{"questions":[{"question":"A"},{"question":"B"}]}}]}})",
        [&] { return card().cursorPendingQuestion.has_value(); }));
    // The first question is shown with the number of the others: the line holds A and B, so 2 - 1
    // gives "(+1)".
    EXPECT_EQ(card().cursorPendingQuestion, "A (+1)");
    EXPECT_TRUE(card().isWaitingOnQuestion());
    // The user's line is the only thing written here; no hook tells the store that the question
    // was answered.
    std::ofstream(transcript, std::ios::app) << R"({"role":"user","message":{"content":[{"type":"text","text":"B"}]}})" "\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return !card().cursorPendingQuestion; }, 5));
    EXPECT_FALSE(card().isWaitingOnQuestion());
}

// Gemini CLI's hooks name no model and its chat file is JSON Lines, which it writes as it goes:
// the prompt's line after the BeforeAgent hook, the reply's before the AfterAgent hook.
TEST_F(AppStateWithBridge, aGeminiCardShowsItsLastReplyAndModelAfterOneTurn) {
    const std::string cwd = environment.file("project");
    std::filesystem::create_directories(cwd);
    const std::string gemini = environment.file("home/.gemini");
    std::filesystem::create_directories(gemini + "/tmp/project/chats");
    // Maps the working folder to the name "project", the same name as the folder under tmp that
    // holds the chat file.
    std::ofstream(gemini + "/projects.json") << R"({"projects":{")" + cwd + R"(":"project"}})";
    const std::string chat = gemini + "/tmp/project/chats/session-2027-01-01T15-32-c8fc7be7.jsonl";
    // The file begins with a header line that is not a message and with a user message that only
    // carries session context. Neither may show up among the card's messages at the end.
    std::ofstream(chat)
        << R"({"sessionId":"c8fc7be7-eec7-453d","projectHash":"1de9","startTime":"2027-01-01T15:32:25.550Z","kind":"main"})" "\n"
        << R"({"id":"ctx","type":"user","content":[{"text":"<session_context>\nThis is the Gemini CLI.\n</session_context>"}]})" "\n";
    const std::string common = R"("session_id":"c8fc7be7-eec7-453d","cwd":")" + cwd + R"(","transcript_path":")" + chat + R"(")";
    runHook(R"({"hook_event_name":"BeforeAgent",)" + common + R"(,"prompt":"Say done."})", "gemini");
    const auto card = [&] { return store.sessionMap().at("c8fc7be7-eec7-453d"); };
    ASSERT_EQ(card().source, "gemini");
    // At this point neither the hook nor the two lines of the chat file have named a model.
    ASSERT_EQ(card().model, std::nullopt);

    // All four lines are in the file before the AfterAgent hook runs, so the checks after the hook
    // can follow at once without waiting. The two $set lines hold no message and must be passed
    // over.
    std::ofstream(chat, std::ios::app)
        << R"({"id":"u1","type":"user","content":[{"text":"Say done."}]})" "\n"
        << R"({"$set":{"lastUpdated":"2027-01-01T15:32:25.572Z"}})" "\n"
        << R"({"id":"g1","type":"gemini","content":"Done.","thoughts":[],"tokens":{"input":3,"output":1,"total":4},"model":"gemini-2.5-flash"})" "\n"
        << R"({"$set":{"lastUpdated":"2027-01-01T15:32:25.628Z"}})" "\n";
    runHook(R"({"hook_event_name":"AfterAgent",)" + common +
                R"(,"prompt":"Say done.","prompt_response":"Done.","stop_hook_active":false})",
            "gemini");
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().lastAssistantMessage, "Done.");
    EXPECT_EQ(card().model, "gemini-2.5-flash");
    std::vector<std::pair<bool, std::string>> messages;
    // Reduced to speaker and text, which compare directly with the expected list and leave the
    // other fields out of the test.
    for (const ChatMessage& message : card().recentMessages) messages.emplace_back(message.isUser, message.text);
    // Exactly two entries: the context line, also of type user, is filtered out, and the reply
    // appears once although both the chat file and the hook carry it.
    EXPECT_EQ(messages, (std::vector<std::pair<bool, std::string>>{{true, "Say done."}, {false, "Done."}}));
}

// Copilot CLI's hooks as it sends them: no event name of their own (the hook command names it), its
// turn end naming the session's log, which holds the model and the reply.
TEST_F(AppStateWithBridge, aCopilotCardEndsItsTurnWithTheReplyAndModelItsLogNames) {
    const std::string cwd = environment.file("project");
    std::filesystem::create_directories(cwd);
    const std::string session = "99ec1cdb-dd89-45f8-96a6-7670bb333266";
    const std::string log = environment.file("home/.copilot/session-state/" + session + "/events.jsonl");
    std::filesystem::create_directories(std::filesystem::path(log).parent_path());
    const std::string common = R"("sessionId":")" + session + R"(","timestamp":1798837142990,"cwd":")" + cwd + R"(")";
    // Passes the event name as an argument of the bridge, beside the payload, and returns what was
    // printed once the bridge has exited.
    const auto hook = [&](const std::string& event, const std::string& payload) {
        BridgeRun bridge(environment.bridgeEnvironment(), payload, "copilot", event);
        EXPECT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10)) << payload;
        return bridge.printed;
    };
    hook("sessionStart", "{" + common + R"(,"source":"new","initialPrompt":"Say hello"})");
    hook("userPromptSubmitted", "{" + common + R"(,"prompt":"Say hello"})");
    const auto card = [&] { return store.sessionMap().at(session); };
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_EQ(card().model, std::nullopt) << "the log is not written yet";

    // Copilot logs the session a moment after its hooks have started, the turn-end hook's start last.
    const std::string stop = R"("sessionId":")" + session + R"(","timestamp":1798837143285,"cwd":")" + cwd + R"(")";
    // The hook names a log that does not exist yet. The bridge still runs to its end, and the card
    // stays working until the file appears with the turn in it.
    hook("agentStop", "{" + stop + R"(,"transcriptPath":")" + log + R"(","stopReason":"end_turn","stop_hook_active":false})");
    EXPECT_EQ(card().status, AgentActivity::working) << "until the log holds the turn";
    // The log names two models: gpt-5-mini when the session starts and claude-sonnet-4.5 from the
    // model change on. The card must show the later one. The closing hook.start line has the same
    // timestamp as the agentStop payload above.
    std::ofstream(log)
        << R"({"type":"session.start","data":{"sessionId":")" + session + R"(","selectedModel":"gpt-5-mini","context":{"cwd":")" +
               cwd + R"("}}})" "\n"
        << R"({"type":"session.model_change","data":{"newModel":"claude-sonnet-4.5","previousModel":"gpt-5-mini"}})" "\n"
        << R"({"type":"user.message","data":{"content":"Say hello"}})" "\n"
        << R"({"type":"assistant.message","data":{"model":"claude-sonnet-4.5","content":"Hello there."}})" "\n"
        << R"({"type":"assistant.turn_end","data":{"turnId":"0"}})" "\n"
        << R"({"type":"hook.start","data":{"hookType":"agentStop","input":{"sessionId":")" + session +
               R"(","timestamp":1798837143285}}})" "\n";
    // No further hook is run, so the turn can only end through the log being read while the event
    // loop runs.
    ASSERT_TRUE(runEventLoopUntil([&] { return card().status == AgentActivity::finishedFlare; }));
    EXPECT_FALSE(card().interrupted);
    EXPECT_EQ(card().lastUserPrompt, "Say hello");
    EXPECT_EQ(card().lastAssistantMessage, "Hello there.");
    EXPECT_EQ(card().model, "claude-sonnet-4.5");
    std::vector<std::pair<bool, std::string>> messages;
    for (const ChatMessage& message : card().recentMessages) messages.emplace_back(message.isUser, message.text);
    EXPECT_EQ(messages, (std::vector<std::pair<bool, std::string>>{{true, "Say hello"}, {false, "Hello there."}}));
    EXPECT_EQ(card().cwd, cwd);
    EXPECT_EQ(card().source, "copilot");
}

// Copilot asks through its permission hook before it shows its own prompt, and reads the answer in
// a form of its own; the card holds the ask as it holds Claude Code's.
TEST_F(AppStateWithBridge, aCopilotPermissionIsHeldOnItsCardAndAnsweredInCopilotsForm) {
    // Returns the running bridge, so that the caller decides when to answer. The working folder
    // and the command both contain the session id, which keeps the two rounds apart.
    const auto ask = [&](const std::string& session, const std::string& command) {
        return std::make_unique<BridgeRun>(
            environment.bridgeEnvironment(),
            R"({"hookName":"permissionRequest","sessionId":")" + session + R"(","timestamp":1798837177860,"cwd":"/w/)" + session +
                R"(","toolName":"bash","toolInput":{"command":")" + command + R"("},"permissionSuggestions":[]})",
            "copilot", "permissionRequest");
    };
    for (const bool allow : {true, false}) {
        const std::string session = allow ? "c-allow" : "c-deny";
        const std::unique_ptr<BridgeRun> bridge = ask(session, "touch /w/" + session);
        ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10)) << session;
        // A copy, because the answer below removes the entry from the queue and a reference to its
        // front would dangle.
        const PermissionRequest held = store.permissions().front();
        EXPECT_EQ(held.event.toolName, "bash");
        EXPECT_EQ(held.event.toolInput, (JSON{{"command", "touch /w/" + session}}));
        EXPECT_FALSE(held.allowsPersistentApproval) << "Copilot's answer keeps no rule, so no Always is offered";
        EXPECT_EQ(store.sessionMap().at(session).status, AgentActivity::needsInput);
        EXPECT_FALSE(bridge->poll()) << "Copilot waits for the card";
        if (allow) {
            store.approvePermission(false, held.promptId);
        } else {
            store.denyPermission(held.promptId);
        }
        ASSERT_TRUE(runEventLoopUntil([&] { return bridge->poll(); }, 10)) << session;
        // The whole output is compared, so anything printed beside this one object fails the test.
        EXPECT_EQ(bridge->printed, allow ? R"({"behavior":"allow"})" : R"({"behavior":"deny"})");
        // The next round waits for a queue of exactly one, which only means its own ask if this
        // round leaves none behind.
        EXPECT_TRUE(store.permissions().empty());
    }
}

TEST_F(AppStateWithBridge, aTruncatedOrReplacedTranscriptIsFollowedAgainFromItsFirstByte) {
    std::filesystem::create_directories(environment.file("project"));
    const std::string transcript = environment.file("project/t-2.jsonl");
    std::ofstream(transcript) << R"({"type":"user","message":{"content":"earlier"}})" "\n";
    runHook(R"({"hook_event_name":"UserPromptSubmit","session_id":"t-2","prompt":"go","transcript_path":")" + transcript +
            R"("})");
    const auto reply = [&] { return store.sessionMap().at("t-2").lastAssistantMessage; };
    const auto line = [](const std::string& text) {
        return R"({"type":"assistant","message":{"content":[{"type":"text","text":")" + text + R"("}]}})";
    };
    // After this the tailer is attached and the file holds the "earlier" line and at least one
    // copy of "first", so it is longer than the single line that replaces it.
    ASSERT_TRUE(appendUntil(transcript, line("first"), [&] { return reply() == "first"; }));

    // Shorter than what was read: only the new bytes can show.
    std::ofstream(transcript, std::ios::trunc) << line("after truncation") << "\n";
    // The new line is written once and not repeated. A reader that kept its old offset would be
    // past the end of the shortened file and would never see it.
    ASSERT_TRUE(runEventLoopUntil([&] { return reply() == "after truncation"; }, 5));

    // A new file under the path is read from its first byte at its next write.
    const std::string replacement = transcript + ".new";
    std::ofstream(replacement) << R"({"type":"user","message":{"content":"in the new file"}})" "\n";
    // The new file is complete before it takes the path, and the rename swaps it in as one step.
    // The path then leads to another file while the old one may still be open.
    std::filesystem::rename(replacement, transcript);
    ASSERT_TRUE(appendUntil(transcript, line("next write"), [&] { return reply() == "next write"; }));
    // This line was in the file before the rename, and only "next write" was appended later.
    // Seeing it shows that reading began at the first byte and not at the end.
    EXPECT_EQ(store.sessionMap().at("t-2").lastUserPrompt, "in the new file");
}

} // namespace
} // namespace torvel

#endif
