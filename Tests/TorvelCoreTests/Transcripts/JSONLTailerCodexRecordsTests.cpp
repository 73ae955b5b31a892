/*
 * Builds Codex transcript lines, scans them with JSONLTailer and checks the turn state, questions
 * and permission asks that come out. The event, item and turnContext helpers wrap a payload in its
 * outer record; scanWith joins the lines and scans them, from a given running turn and permission
 * carry if need be. A signal in the delta sums up a whole read, while the event lists keep the
 * single steps. Permission asks can outlast a read, so their test feeds the final carry of one
 * scan into later ones. The readers for question text, reviewer policy and permission kinds are
 * also called directly.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCoreTests/Transcripts/CompactionRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// The turn and the carry stand for state left by an earlier read. By default both are empty, as at
// the first read of a transcript.
JSONLTailer::ScanResult scanWith(const std::vector<std::string>& lines, std::optional<std::string> turn = std::nullopt,
                                 CodexPermissionAskCarry carry = {}) {
    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    return JSONLTailer::scanLines(block, std::move(turn), carry);
}

JSONLTailer::ScanResult::Delta scan(const std::vector<std::string>& lines) { return scanWith(lines).delta; }

std::string event(const std::string& payload) { return R"({"type":"event_msg","payload":)" + payload + "}"; }
std::string item(const std::string& payload) { return R"({"type":"response_item","payload":)" + payload + "}"; }
std::string turnContext(const std::string& payload) { return R"({"type":"turn_context","payload":)" + payload + "}"; }

// Asks count once a context like this one has said that they reach a person, so it has to come
// before the calls in a scan.
const std::string askingContext = turnContext(R"({"turn_id":"T","approvals_reviewer":"user","approval_policy":"on-request"})");

// The arguments are a string holding JSON, hence the escaped quotes inside. The call id is pasted
// in unescaped and must not contain quotes or backslashes.
std::string permissionCall(const std::string& callId) {
    return item(R"({"type":"function_call","name":"request_permissions","call_id":")" + callId +
                R"(","arguments":"{\"permissions\":{\"network\":{}}}"})");
}

} // namespace

// The running turn and the turn status are tracked apart. The end of turn U sets the status to
// idle and is recorded under its own id, yet T stays the running turn because the ids differ.
TEST(JSONLTailerCodexRecords, turnEventsSetStatusAndTheRunningTurn) {
    auto result = scanWith({event(R"({"type":"task_started","turn_id":"T"})"),
                            event(R"({"type":"task_complete","turn_id":"U"})")});
    EXPECT_EQ(result.finalCodexTurnID, "T") << "another turn's end leaves the running turn";
    EXPECT_EQ(result.delta.turnStatus, ConversationTurnStatus::idle);
    EXPECT_FALSE(result.delta.turnEndInterrupted);
    ASSERT_FALSE(result.delta.codexQuestionEvents.empty());
    EXPECT_EQ(result.delta.codexQuestionEvents.back(), CodexQuestionLifecycleEvent::turnEnded("U"));

    // An abort without a turn id ends the turn that was handed in, here T, and withdraws the
    // asynchronous asks as well.
    result = scanWith({event(R"({"type":"turn_aborted"})")}, "T");
    EXPECT_FALSE(result.finalCodexTurnID);
    EXPECT_TRUE(result.delta.turnEndInterrupted);
    EXPECT_TRUE(result.delta.codexAsyncAsksCleared);

    result = scanWith({event(R"({"type":"task_started","turn_id":"T"})")});
    EXPECT_EQ(result.delta.turnStatus, ConversationTurnStatus::processing);
    EXPECT_TRUE(result.delta.hasActivity);

    EXPECT_TRUE(scan({event(R"({"type":"token_count"})")}).hasActivity) << "every event line is activity";
    EXPECT_FALSE(scan({item(R"({"type":"function_call","name":"shell","call_id":"c"})")}).hasActivity);

    // A turn context replaces the running turn with whatever it names: without a turn id T is
    // dropped, and with one V is taken up.
    EXPECT_FALSE(scanWith({turnContext(R"({"cwd":"/x"})")}, "T").finalCodexTurnID);
    EXPECT_EQ(scanWith({turnContext(R"({"turn_id":"V"})")}).finalCodexTurnID, "V");
}

TEST(JSONLTailerCodexRecords, aCompactionInTheTurnIsNoPromptReplyOrTurnEnd) {
    namespace records = torvel::testing::CompactionRecords;
    const std::vector<std::string> compaction = {records::codexCompactionOutput, records::codexCompacted,
                                                 records::codexCompactionCompleted};
    std::string block;
    for (const std::string& line : compaction) block += line + "\n";
    // A running turn and an origin context are passed in so that the checks can tell "left alone"
    // from "not there to begin with": T must survive, and the origin window must exist and yet be
    // empty.
    const auto result = JSONLTailer::scanLines(block, std::string("T"), {}, std::nullopt, TranscriptOriginContext{"E", 0});
    EXPECT_EQ(result.finalCodexTurnID, "T");
    EXPECT_FALSE(result.delta.turnStatus);
    EXPECT_FALSE(result.delta.lastUserPrompt);
    EXPECT_FALSE(result.delta.lastAssistantMessage);
    EXPECT_FALSE(result.delta.codexAsyncAsksCleared) << "no prompt of the user withdraws the asks";
    ASSERT_TRUE(result.delta.originWindow);
    EXPECT_TRUE(result.delta.originWindow->records.empty());
    EXPECT_TRUE(result.delta.hasActivity);
}

// Two results are followed side by side: the event list, which notes whether an output held a
// usable answer, and the signal, which tells whether the question still stands. Any output for the
// call settles the signal, even when its answers are blank or cannot be read.
TEST(JSONLTailerCodexRecords, blockingQuestionsAndTheirAnswers) {
    const std::string ask = item(
        R"({"type":"function_call","name":"request_user_input","call_id":"C","arguments":"{\"questions\":[{\"id\":\"q\",\"question\":\"Which?\",\"options\":[{\"label\":\"A\"}]}]}"})");
    // The answers are wrapped in an object, and that object is dumped as a JSON string, because
    // the output field holds JSON as text.
    const auto output = [](const std::string& callId, const std::string& answers) {
        return item(R"({"type":"function_call_output","call_id":")" + callId + R"(","output":)" +
                    JSON(R"({"answers":)" + answers + "}").dump() + "}");
    };

    auto delta = scan({ask, output("C", R"({"q":{"answers":["A"]}})")});
    ASSERT_EQ(delta.codexQuestionEvents.size(), 2u);
    ASSERT_TRUE(delta.codexQuestionEvents[0].asPending());
    EXPECT_EQ(delta.codexQuestionEvents[0].asPending()->questions.at(0).question, "Which?");
    EXPECT_EQ(delta.codexQuestionEvents[1], CodexQuestionLifecycleEvent::output("C", true));
    EXPECT_EQ(delta.codexQuestion, CodexQuestionSignal::answered("C"));

    // A blank answer still closes the question, but the event carries false, since no text was
    // given.
    delta = scan({ask, output("C", R"({"q":{"answers":["  "]}})")});
    EXPECT_EQ(delta.codexQuestionEvents.at(1), CodexQuestionLifecycleEvent::output("C", false));
    EXPECT_EQ(delta.codexQuestion, CodexQuestionSignal::answered("C"));

    // Here "q" maps straight to a string and not to an object with an answers list, so no output
    // event follows. The single event is the ask itself.
    delta = scan({ask, output("C", R"({"q":"A"})")});
    EXPECT_EQ(delta.codexQuestionEvents.size(), 1u) << "answers of another shape are not judged";
    EXPECT_EQ(delta.codexQuestion, CodexQuestionSignal::answered("C"));

    // An output for D must not settle C. When no ask is in the same read, as in the scan after it,
    // the output is still reported as answered, which covers an ask made in an earlier read.
    delta = scan({ask, output("D", "{}")});
    ASSERT_TRUE(delta.codexQuestion && delta.codexQuestion->asPending());
    EXPECT_EQ(delta.codexQuestion->asPending()->callId, "C");
    EXPECT_EQ(scan({output("D", "{}")}).codexQuestion, CodexQuestionSignal::answered("D"));

    // The end of the turn clears a question that is still open but leaves an answered one as
    // answered.
    delta = scan({ask, event(R"({"type":"turn_aborted"})")});
    EXPECT_EQ(delta.codexQuestion, CodexQuestionSignal::cleared());
    delta = scan({ask, output("C", "{}"), event(R"({"type":"turn_aborted"})")});
    EXPECT_EQ(delta.codexQuestion, CodexQuestionSignal::answered("C"));

    // The only question has no text and is dropped, but the call is still waiting, so it is
    // pending with an empty list.
    delta = scan({item(R"({"type":"function_call","name":"request_user_input","call_id":"C","arguments":"{\"questions\":[{\"id\":\"only\"}]}"})")});
    EXPECT_EQ(delta.codexQuestion, CodexQuestionSignal::pending("C", {}));
}

// The two question readers differ in strictness. The asynchronous one accepts options given as
// strings or objects, skips the stray 3, and falls back to the title when there is no question
// text. The blocking one drops the whole option list if it is mixed, and drops a question that has
// just a title.
TEST(JSONLTailerCodexRecords, questionReadersCleanTextAndReadOptions) {
    const JSON mixed = JSON::parse(
        R"({"questions":[{"question":"Pick","options":["one",{"label":"two","description":"second"},3]}]})");
    const auto async = JSONLTailer::codexAsyncQuestions(&mixed);
    ASSERT_EQ(async.size(), 1u);
    EXPECT_EQ(async[0].options,
              (std::vector<CodexQuestionOption>{{"one", std::nullopt}, {"two", std::string("second")}}));
    const auto blocking = JSONLTailer::codexQuestions(&mixed);
    ASSERT_EQ(blocking.size(), 1u);
    EXPECT_TRUE(blocking[0].options.empty()) << "blocking questions take only lists of objects";

    const JSON titled = JSON::parse(R"({"questions":[{"title":"From the title"}]})");
    EXPECT_EQ(JSONLTailer::codexAsyncQuestions(&titled).at(0).question, "From the title");
    EXPECT_TRUE(JSONLTailer::codexQuestions(&titled).empty());

    struct Case {
        std::string text;
        std::optional<std::string> cleaned;
    };
    // Tabs and newlines become spaces, and direction controls such as U+202E vanish without
    // leaving a gap, while the combining accent U+0301 stays. The limit is 120 characters before
    // the ellipsis: 200 are cut to 120 plus "…", and exactly 120 pass unchanged.
    const Case cases[] = {
        {"a\tb\nc\u202Ed", "a b cd"},
        {"  \x01 \u0085 ", std::nullopt},
        {std::string(200, 'x'), std::string(120, 'x') + "\u2026"},
        {std::string(120, 'x'), std::string(120, 'x')},
        {"e\u0301\u2066!", "e\u0301!"},
    };
    for (const Case& c : cases) EXPECT_EQ(JSONLTailer::sanitizedCodexText(c.text, 120), c.cleaned) << c.text;

    // An empty header falls through to the question text, and with both empty there is nothing to
    // show.
    CodexQuestion question;
    question.header = "Head";
    question.question = "Body";
    EXPECT_EQ(question.displayText(), "Head");
    question.header = "";
    EXPECT_EQ(question.displayText(), "Body");
    question.question = "";
    EXPECT_EQ(question.displayText(), std::nullopt);
}

// There are three outcomes, and no value means that the context does not settle the matter. The
// reviewer is judged first: an automatic one gives false with or without a policy, and an unknown
// or missing one leaves it open. For a user reviewer the policy decides, and a granular policy
// counts by its request_permissions entry. Case and outer spaces are ignored.
TEST(JSONLTailerCodexRecords, reviewerAndPolicyDecideWhetherAsksReachThePerson) {
    struct Case {
        const char* context;
        std::optional<bool> reaches;
    };
    const Case cases[] = {
        {R"({"approvals_reviewer":" USER ","approval_policy":"  On-Request "})", true},
        {R"({"approvals_reviewer":"user","approval_policy":"untrusted"})", true},
        {R"({"approvals_reviewer":"user","approval_policy":"never"})", false},
        {R"({"approvals_reviewer":"user","approval_policy":"on-failure"})", std::nullopt},
        {R"({"approvals_reviewer":"user","approval_policy":{"granular":{"request_permissions":false}}})", false},
        {R"({"approvals_reviewer":"user","approval_policy":{"granular":{"request_permissions":true}}})", true},
        {R"({"approvals_reviewer":"user","approval_policy":{"other":{}}})", std::nullopt},
        {R"({"approvals_reviewer":"user"})", std::nullopt},
        {R"({"approvals_reviewer":"guardian_subagent","approval_policy":"on-request"})", false},
        {R"({"approvals_reviewer":"auto_review"})", false},
        {R"({"approvals_reviewer":"someone"})", std::nullopt},
        {R"({"approval_policy":"on-request"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const JSON context = JSON::parse(c.context);
        EXPECT_EQ(JSONLTailer::codexPermissionAskReachesPerson(&context), c.reaches) << c.context;
    }
}

TEST(JSONLTailerCodexRecords, permissionAsksStandUntilAnsweredOrWithdrawn) {
    auto result = scanWith({permissionCall("A")});
    EXPECT_FALSE(result.delta.codexPermissionAsk) << "unknown reach ignores the ask";

    // A and B are both asked and A is answered, so the signal names B alone, while the state keeps
    // A as answered and B as the one standing ask.
    result = scanWith({askingContext, permissionCall("A"), permissionCall("B"),
                       item(R"({"type":"function_call_output","call_id":"A","output":"ok"})")});
    EXPECT_EQ(result.delta.codexPermissionAsk,
              CodexPermissionAskSignal::asked("B", {CodexPermissionKind::network}));
    ASSERT_TRUE(result.delta.codexPermissionAskState);
    EXPECT_EQ(result.delta.codexPermissionAskState->answered, (std::vector<std::string>{"A"}));
    ASSERT_EQ(result.delta.codexPermissionAskState->standing.size(), 1u);
    EXPECT_EQ(result.finalPermissionCarry.reachesPerson, true);

    // This carry, with B standing and a known reach, is the starting point of the scans below. It
    // is passed by value, so none of them affects the next.
    const CodexPermissionAskCarry carried = result.finalPermissionCarry;
    EXPECT_FALSE(scanWith({event(R"({"type":"token_count"})")}, std::nullopt, carried).delta.codexPermissionAsk)
        << "asks carried in report nothing by themselves";
    // B already stands, so reading its call once more is no new ask.
    EXPECT_FALSE(scanWith({permissionCall("B")}, std::nullopt, carried).delta.codexPermissionAsk);

    // The output row carries no pre-filter marker: only the quoted call id finds it.
    const std::string outputRow = R"({"kind":"x","payload":{"type":"function_call_output","call_id":"B"},"type":"response_item"})";
    EXPECT_EQ(JSONLTailer::quickTypeProbe(outputRow, false), JSONLTailer::QuickTypeKind::skip);
    result = scanWith({outputRow}, std::nullopt, carried);
    EXPECT_EQ(result.delta.codexPermissionAsk, CodexPermissionAskSignal::answered({"B"}));
    EXPECT_TRUE(result.finalPermissionCarry.standing.empty());

    // A message typed by the user withdraws both the standing permission asks and the asynchronous
    // ones. The two scans after it use messages that nobody typed, one told by its
    // environment_context tag and one by its kind, and those leave the asks standing.
    result = scanWith({event(R"({"type":"user_message","message":"stop that","kind":"plain"})")}, std::nullopt, carried);
    EXPECT_EQ(result.delta.codexPermissionAsk, CodexPermissionAskSignal::cleared());
    EXPECT_TRUE(result.delta.codexAsyncAsksCleared);

    result = scanWith({event(R"({"type":"user_message","message":"<environment_context>x</environment_context>"})")},
                      std::nullopt, carried);
    EXPECT_FALSE(result.delta.codexPermissionAsk);
    result = scanWith({event(R"({"type":"user_message","message":"hi","kind":"user_instructions"})")}, std::nullopt,
                      carried);
    EXPECT_FALSE(result.delta.codexAsyncAsksCleared);

    // The script contains a parenthesis followed by a quote, which would end a plain raw string,
    // so this literal has its own delimiter.
    const std::string execCall = item(
        R"j({"type":"custom_tool_call","name":"exec","call_id":"E","input":"await tools.request_permissions({permissions: {file_system: {}}})"})j");
    // The ask is found in the source of the script, and is reported under the call id of the
    // surrounding exec call.
    result = scanWith({askingContext, execCall});
    EXPECT_EQ(result.delta.codexPermissionAsk,
              CodexPermissionAskSignal::asked("E", {CodexPermissionKind::fileSystem}));

    // The raw value is spelled exactly like the enumerator. The key file_system in call arguments
    // is another spelling and is not accepted here.
    EXPECT_EQ(fromRaw<CodexPermissionKind>("fileSystem"), CodexPermissionKind::fileSystem);
    EXPECT_EQ(fromRaw<CodexPermissionKind>("file_system"), std::nullopt);
    EXPECT_EQ(fromRaw<CodexPermissionKind>("FileSystem"), std::nullopt);
    // Unknown reach and a known "does not reach" must compare as different, although both leave
    // the ask unreported.
    EXPECT_NE((CodexPermissionAskCarry{std::nullopt, {}}), (CodexPermissionAskCarry{false, {}}));
}

// An ask stands until a reply names its call or something clears it. The signal folds the whole
// read into one state, while the event list keeps each step, repeated replies included.
TEST(JSONLTailerCodexRecords, asyncQuestionsAndTheirReplies) {
    const auto asked = [](const std::string& callId) {
        return item(R"({"type":"function_call","name":"request_user_input_async","call_id":")" + callId +
                    R"(","arguments":{"questions":[{"question":"Q?"}]}})");
    };
    // Each entry holds a pair whose second element is the call id, and that is what ties a reply
    // to its ask. An empty list of ids gives the body [], a reply that names no call.
    const auto reply = [](const std::vector<std::string>& callIds) {
        JSON body = JSON::array();
        for (const auto& id : callIds) body.push_back({{"questionItemId", JSON::array({"item", id})}});
        const std::string text = "<send_user_message_question_reply>" + body.dump() + "</send_user_message_question_reply>";
        return event(JSON({{"type", "user_message"}, {"message", text}}).dump());
    };
    // A reply that arrives as a conversation item is read too, once the line passes the pre-filter.
    const std::string itemReply = item(JSON::parse(R"({"type":"message","role":"user","content":[{"type":"input_text","text":"<send_user_message_question_reply>[{\"questionItemId\":[\"i\",\"A\"]}]</send_user_message_question_reply>"}],"note":"request_user_input"})").dump());
    EXPECT_EQ(scan({asked("A"), itemReply}).codexAsyncQuestion, CodexAsyncQuestionSignal::replied({"A"}));

    // The second reply to A adds a third event but leaves the signal as it was.
    auto delta = scan({asked("A"), reply({"A"}), reply({"A"})});
    EXPECT_EQ(delta.codexAsyncQuestion, CodexAsyncQuestionSignal::replied({"A"}));
    ASSERT_EQ(delta.codexAsyncQuestionEvents.size(), 3u);
    EXPECT_EQ(delta.codexAsyncQuestionEvents[2], CodexAsyncQuestionSignal::replied({"A"}));

    delta = scan({asked("A"), reply({"B"})});
    EXPECT_TRUE(delta.codexAsyncQuestion && delta.codexAsyncQuestion->asAsked()) << "a reply to another call";

    // Replies in one read are merged in the order first seen and without duplicates: A, then B and
    // A, gives A, B.
    delta = scan({reply({"A"}), reply({"B", "A"})});
    EXPECT_EQ(delta.codexAsyncQuestion, CodexAsyncQuestionSignal::replied({"A", "B"}));

    // A reply that names no call cannot be matched to A, so it clears the ask and does not report
    // it as replied.
    delta = scan({asked("A"), reply({})});
    EXPECT_EQ(delta.codexAsyncQuestion, CodexAsyncQuestionSignal::cleared());

    delta = scan({asked("A"), event(R"({"type":"task_complete"})")});
    EXPECT_EQ(delta.codexAsyncQuestion, CodexAsyncQuestionSignal::cleared());

    // The plain message would clear an open ask, but here it must not wipe out a reply that the
    // caller has yet to see.
    delta = scan({reply({"A"}), event(R"({"type":"user_message","message":"thanks"})")});
    EXPECT_EQ(delta.codexAsyncQuestion, CodexAsyncQuestionSignal::replied({"A"})) << "a reply of the same read stays";
}
