// The desktop app's questions: the card they make, their prompt ids and answer keys, the reply the
// app-server gets, a question settled in the desktop app, and an answer that could not leave.
#include "Torvel/CodexAppServer/CodexAppServerQuestion.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "TorvelTests/CodexAppServer/CodexAppServerTestMessages.h"
#include "TorvelTests/CodexAppServer/CodexAppTestBundle.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::appServerMessage;
using testing::appServerNotification;
using testing::runEventLoopUntil;

// Neither option has a description, and the items test relies on that: descriptions then stay
// unset instead of becoming a list of empty strings.
JSON question(const std::string& id, const std::string& text) {
    return {{"id", id}, {"question", text}, {"options", {{{"label", "A"}}, {{"label", "B"}}}}};
}

// Feeds parsed requests straight into the store's watch, so questions arrive without a running
// client. A client exists after connect() alone; the tests that skip it use this to have an answer
// that nobody can take.
class CodexAppServerQuestionsTest : public ::testing::Test {
protected:
    // The questions as a list: a braced JSON of one element would be that element itself.
    void ask(const JSON& requestId, const std::vector<JSON>& list, const std::string& thread = "t1") {
        // Starting from an array keeps an empty list as [] where a default JSON would be null, so
        // the empty case tests a list without questions and not a missing one.
        JSON questions = JSON::array();
        for (const JSON& each : list) questions.push_back(each);
        // The request id is passed on in its own JSON type, and the prompt id depends on it: 7
        // ends in ":7", while "r2" ends in ":s:r2".
        fixture.store->codexAppServer().handleCodexAppServerMessage(appServerMessage(
            {{"jsonrpc", "2.0"},
             {"id", requestId},
             {"method", "item/tool/requestUserInput"},
             {"params", {{"threadId", thread}, {"turnId", "u1"}, {"itemId", "c1"}, {"questions", questions}}}}));
    }
    // Prompt ids of all cards together, in queue order, so one comparison shows both what was
    // withdrawn and what stayed.
    std::vector<std::string> queued() const {
        std::vector<std::string> ids;
        for (const QuestionRequest& each : fixture.store->questions()) ids.push_back(each.promptId);
        return ids;
    }
    // A client whose stand-in logs what it reads, the one the answers go to.
    void connect(const testing::CodexAppTestBundle& bundle) {
        // The switch and the program path are set before the start call, which needs them to pick
        // what it runs.
        fixture.environment.settings->set(true, "cli_enabled_codex");
        fixture.store->codexAppServer().fallbackPathsOverride = std::vector<std::string>{bundle.executable()};
        fixture.store->codexAppServer().startCodexAppServerClientIfPossible();
        ASSERT_TRUE(fixture.store->codexAppServer().codexAppServerClient());
    }
    // The answer is written to another process, so its log is read afresh on each pass of the
    // event loop until a line contains the part.
    bool readLine(const testing::CodexAppTestBundle& bundle, const std::string& part) {
        return runEventLoopUntil([&] {
            for (const std::string& line : bundle.linesRead()) {
                if (line.find(part) != std::string::npos) return true;
            }
            return false;
        });
    }

    AppStateTestStore fixture;
};

TEST(CodexAppServerQuestion, promptIdsEventsAndRepliesHaveTheirForms) {
    EXPECT_EQ(CodexAppServerQuestion::codexAppServerQuestionPromptId("codexapp:abc", CodexRequestID::integer(7)),
              "codex-app-server:codexapp:abc:7");
    // The "s:" mark keeps a text id apart from a number with the same digits: integer 7 gives
    // "...:7", where the text "7" would give "...:s:7".
    EXPECT_EQ(CodexAppServerQuestion::codexAppServerQuestionPromptId("codexapp:abc", CodexRequestID::text("r9")),
              "codex-app-server:codexapp:abc:s:r9");
    // The second id holds a quote and a backslash, which JSON has to escape; the event must still
    // carry the id unchanged, or it would belong to a different card.
    for (const std::string id : {"codexapp:plain", "quote\"and\\slash"}) {
        const HookEvent event = CodexAppServerQuestion::makeCodexAppServerQuestionEvent(id);
        EXPECT_EQ(event.eventName, "Notification") << id;
        EXPECT_EQ(event.sessionId, id);
        EXPECT_FALSE(event.toolName);
    }
    EXPECT_EQ(CodexAppServerQuestion::codexRequestUserInputResult(QuestionResolution::Answers{{"pick", {"A"}}}).toJSON(),
              JSON::parse(R"({"answers":{"pick":{"answers":["A"]}}})"));
    // No answers still yields an "answers" object, just an empty one, so the reply keeps its
    // shape.
    EXPECT_EQ(CodexAppServerQuestion::codexRequestUserInputResult(std::nullopt).toJSON(),
              JSON::parse(R"({"answers":{}})"));
}

TEST(CodexAppServerQuestion, itemsTakeUniqueKeysDefaultsAndOnlyRealDescriptions) {
    // Three equal ids, a question without an id, one with neither id nor text, a bare string, and
    // one whose options mix an empty description, a number and an object without a label.
    const JSON questions = {
        question("q", "First?"),
        question("q", "Second?"),
        question("q", "Third?"),
        {{"question", "No id?"}},
        {{"header", "Scope"}, {"isSecret", true}},
        "not a question",
        {{"id", "d"}, {"options", {{{"label", "X"}, {"description", ""}}, 5, {{"description", "only text"}}}}},
    };
    const std::vector<AskUserQuestionItem> items =
        CodexAppServerQuestion::items(*AnyCodableLike::from(questions).asArray());
    // Seven entries give six items: the bare string is skipped and doesn't leave a gap or stop the
    // entries after it.
    ASSERT_EQ(items.size(), 6u);
    std::vector<std::string> keys;
    for (const AskUserQuestionItem& item : items) keys.push_back(item.answerKey);
    // Answers are stored by key, so repeated ids get a suffix: "q", "q_2", "q_3". Without an id
    // the question's text is the key, and without text both the key and the shown question fall
    // back to "Question".
    EXPECT_EQ(keys, (std::vector<std::string>{"q", "q_2", "q_3", "No id?", "Question", "d"}));
    EXPECT_EQ(items[0].payload.options, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(items[0].payload.descriptions) << "no option has a description";
    EXPECT_FALSE(items[3].payload.options);
    EXPECT_EQ(items[4].payload.question, "Question");
    EXPECT_EQ(items[4].payload.header, "Scope");
    EXPECT_TRUE(items[4].payload.isSecret);
    // The number 5 is dropped, but the object without a label stays as an empty label. Options and
    // descriptions therefore keep equal lengths and match by index: "X" has "", and "" has "only
    // text".
    EXPECT_EQ(items[5].payload.options, (std::vector<std::string>{"X", ""}));
    EXPECT_EQ(items[5].payload.descriptions, (std::vector<std::string>{"", "only text"}));
    for (const AskUserQuestionItem& item : items) EXPECT_TRUE(item.allowsOther && !item.multiSelect);
}

TEST_F(CodexAppServerQuestionsTest, aQuestionMakesItsCardAndOnlyTheFirstOneSounds) {
    ask(7, {question("pick", "Which one?")});
    ask("r2", {question("more", "And then?")});
    // Both requests name thread t1, so they queue on the same card in order of arrival, one with a
    // numeric id and one with a text id.
    EXPECT_EQ(queued(), (std::vector<std::string>{"codex-app-server:codexapp:t1:7", "codex-app-server:codexapp:t1:s:r2"}));
    const SessionSnapshot& asking = fixture.store->sessionMap().at("codexapp:t1");
    EXPECT_EQ(asking.termBundleId, "com.openai.codex");
    EXPECT_EQ(asking.status, AgentActivity::needsInput);
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"PermissionRequest"}) << "the second waits its turn silently";
    EXPECT_EQ(fixture.store->activeSessionId(), "codexapp:t1");

    // Three ways to be unusable: an empty list, a list without any object, and params without a
    // threadId, which leaves no card to ask on. The queue must stay at the two questions from
    // above.
    ask(8, {});
    ask(9, {"no objects"});
    fixture.store->codexAppServer().handleCodexAppServerMessage(appServerMessage(
        {{"jsonrpc", "2.0"}, {"id", 10}, {"method", "item/tool/requestUserInput"}, {"params", {{"questions", {question("x", "?")}}}}}));
    EXPECT_EQ(queued().size(), 2u) << "malformed requests are ignored";
}

TEST_F(CodexAppServerQuestionsTest, aQuestionReplacesTheWaitItsStatusOpened) {
    // The thread's status reports the wait before the request with the actual question comes in.
    fixture.store->codexAppServer().handleCodexAppServerMessage(appServerNotification(
        "thread/started",
        {{"thread", {{"id", "t1"}, {"status", {{"type", "active"}, {"activeFlags", {"waitingOnUserInput"}}}}}}}));
    ask(7, {question("pick", "Which one?")});
    std::vector<std::string> open;
    for (const OpenPrompt& prompt : fixture.store->sessionMap().at("codexapp:t1").openPrompts) open.push_back(prompt.id);
    // The question's prompt is the sole entry left. A leftover entry from the status would keep
    // the card waiting after the question was answered, since the answer closes the prompt by its
    // own id.
    EXPECT_EQ(open, std::vector<std::string>{"codex-app-server:codexapp:t1:7"});
}

TEST_F(CodexAppServerQuestionsTest, settledElsewhereWithdrawsTheMatchingQuestionsOrAllOfTheCard) {
    ask(7, {question("a", "One?")});
    ask(8, {question("b", "Two?")});
    // A question on a second thread shows that a withdrawal stays within the card it names.
    ask(9, {question("c", "Other card?")}, "t2");
    const auto resolved = [&](const JSON& params) {
        fixture.store->codexAppServer().handleCodexAppServerMessage(appServerNotification("serverRequest/resolved", params));
    };
    // An unknown request id must not be treated like a missing one, which would clear all of t1's
    // questions.
    resolved({{"threadId", "t1"}, {"requestId", 99}});
    EXPECT_EQ(queued().size(), 3u) << "matching nothing changes nothing";
    resolved({{"threadId", "t1"}, {"requestId", 8}});
    EXPECT_EQ(queued(), (std::vector<std::string>{"codex-app-server:codexapp:t1:7", "codex-app-server:codexapp:t2:9"}));
    // Without a requestId the thread alone decides: t1's remaining question 7 goes, and t2's
    // question 9 stays.
    resolved({{"threadId", "t1"}});
    EXPECT_EQ(queued(), std::vector<std::string>{"codex-app-server:codexapp:t2:9"});
    // The queue and the card's open prompts are separate records of the same question, so both
    // have to be emptied; otherwise the card would still look as if it waited.
    EXPECT_TRUE(fixture.store->sessionMap().at("codexapp:t1").openPrompts.empty()) << "each withdrawn prompt resolved";
}

TEST_F(CodexAppServerQuestionsTest, anAnswerIsWrittenAsTheRequestsResult) {
    testing::CodexAppTestBundle bundle;
    connect(bundle);
    ask("q1", {question("pick", "Which one?")});
    // The answer is given by the question's text, "Which one?", but goes out under the question's
    // id, "pick". The request id returns as plain "q1", without the "s:" of the prompt id.
    fixture.store->answerQuestionMulti({{"Which one?", "A"}}, "codex-app-server:codexapp:t1:s:q1");
    // Matched as raw text, so the order of the keys counts: id, jsonrpc, result.
    EXPECT_TRUE(readLine(bundle, R"("id":"q1","jsonrpc":"2.0","result":{"answers":{"pick":{"answers":["A"]}}})"));
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(fixture.store->codexAppServer().answerUndelivered("codex-app-server:codexapp:t1:s:q1"));
}

TEST_F(CodexAppServerQuestionsTest, anAnswerThatCannotLeaveKeepsItsCardUntilTheClientEnds) {
    ask(7, {question("pick", "Which one?")});
    const std::string promptId = "codex-app-server:codexapp:t1:7";
    // connect() was not called, so there is no client to write to. The question stays queued and
    // its prompt id is marked as undelivered.
    fixture.store->answerQuestionMulti({{"Which one?", "A"}}, promptId);
    EXPECT_EQ(queued(), std::vector<std::string>{promptId}) << "no client took it, so the card stays";
    EXPECT_TRUE(fixture.store->codexAppServer().answerUndelivered(promptId));

    // The stop ends the waiting question and its undelivered mark together, even though no client
    // was connected in this test; a mark left behind would outlive its prompt.
    fixture.store->codexAppServer().stopCodexAppServerClient(StatusRemovalReason::sessionEnded);
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(fixture.store->codexAppServer().answerUndelivered(promptId));
}

TEST_F(CodexAppServerQuestionsTest, anUndeliveredAnswerEndsWhenTheDesktopAppSettlesIt) {
    ask(7, {question("pick", "Which one?")});
    const std::string promptId = "codex-app-server:codexapp:t1:7";
    fixture.store->answerQuestionMulti({{"Which one?", "A"}}, promptId);
    // Request 7 on t1 leads back to the same prompt id as the failed answer, so settling it clears
    // both the queue entry and the mark.
    fixture.store->codexAppServer().handleCodexAppServerMessage(
        appServerNotification("serverRequest/resolved", {{"threadId", "t1"}, {"requestId", 7}}));
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(fixture.store->codexAppServer().answerUndelivered(promptId));
}

TEST_F(CodexAppServerQuestionsTest, theDesktopAppAnswersAWaitOnlyForItsOwnCodexCards) {
    SessionSnapshot& rollout = fixture.addCard("r");
    rollout.source = "codex";
    rollout.codexWaitRaisedFromAppRollout = true;
    // Carries the same flag as the first card but isn't marked as a codex card, which shows that
    // the flag alone does not decide.
    fixture.addCard("claude-card").codexWaitRaisedFromAppRollout = true;
    SessionSnapshot& terminal = fixture.addCard("term");
    terminal.source = "codex";
    // A codex card with another program's bundle id and no rollout flag: its wait belongs to the
    // terminal.
    terminal.termBundleId = "com.example.terminal";
    EXPECT_TRUE(fixture.store->codexAppServer().codexWaitIsAnsweredInChatGPT("r"));
    EXPECT_FALSE(fixture.store->codexAppServer().codexWaitIsAnsweredInChatGPT("claude-card"));
    EXPECT_FALSE(fixture.store->codexAppServer().codexWaitIsAnsweredInChatGPT("term"));
    // An id without a card gives false and does not throw.
    EXPECT_FALSE(fixture.store->codexAppServer().codexWaitIsAnsweredInChatGPT("nobody"));
}

} // namespace
} // namespace torvel
