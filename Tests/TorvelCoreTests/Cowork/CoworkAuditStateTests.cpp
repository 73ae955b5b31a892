#include "TorvelCore/Cowork/CoworkAuditState.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace torvel;
using torvel::testing::TemporaryFolder;

namespace {

const std::string init = R"({"type":"system","subtype":"init","model":"m"})";
const std::string initOther = R"({"type":"system","subtype":"init","model":"m2"})";
const std::string initNoModel = R"({"type":"system","subtype":"init"})";
const std::string status = R"({"type":"system","subtype":"status"})";
const std::string thinking = R"({"type":"system","subtype":"thinking_tokens"})";
const std::string bash = R"({"type":"system","subtype":"permission_request","tool_name":"Bash","tool_input":{"command":"ls"}})";
const std::string noTool = R"({"type":"system","subtype":"permission_request"})";
const std::string response = R"({"type":"system","subtype":"permission_response"})";
const std::string ended = R"({"type":"result","stop_reason":"end_turn","subtype":"success"})";
const std::string bare = R"({"type":"result"})";
const std::string failed = R"({"type":"result","is_error":true,"stop_reason":"end_turn","subtype":"success"})";
const std::string cut = R"({"type":"result","stop_reason":"max_tokens","subtype":"success"})";
const std::string errorSubtype = R"({"type":"result","stop_reason":"end_turn","subtype":"error_during_execution"})";
const std::string rateLimit = R"({"type":"rate_limit_event"})";
const std::string lifecycle = R"({"type":"command_lifecycle"})";
const std::string assistant = R"({"type":"assistant","message":{"content":[{"type":"result"}]}})";
const std::string spacedKey = R"({"type" :"system","subtype":"init","model":"m"})";

std::string ask(std::string header) {
    return R"({"type":"system","subtype":"permission_request","tool_name":"AskUserQuestion","tool_input":{"questions":[{"header":")" +
           header + R"(","question":"q"}]}})";
}

std::optional<CoworkAuditDerivedState> fold(const std::vector<std::string>& lines) {
    std::string tail;
    for (const std::string& line : lines) tail += line + "\n";
    return CoworkAuditState::deriveFromTail(bytesOf(tail));
}

// The parts one after another (appended, as GCC 12 misreads the bounds of chained `+` on
// temporaries).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) out.append(part);
    return out;
}

CoworkAuditDerivedState state(CoworkAuditActivity activity, std::optional<std::string> model = std::nullopt,
                              bool rateLimit = false, std::optional<std::string> header = std::nullopt) {
    return {std::move(activity), std::move(model), rateLimit, std::move(header)};
}

} // namespace

TEST(CoworkAuditState, foldsTheTailOfAnAuditLogIntoOneVerdict) {
    using A = CoworkAuditActivity;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<CoworkAuditDerivedState> state;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, std::nullopt},
        {"lines of other types only", {assistant, R"({"type":"user"})"}, std::nullopt},
        {"a rate limit alone", {rateLimit, lifecycle}, std::nullopt},
        {"progress only", {status, thinking}, state(A::working())},
        {"a permission request after the init", {init, bash}, state(A::needsYou(PromptKind::permission, "Bash"), "m")},
        {"the turn ends", {init, bash, ended}, state(A::idle(false), "m")},
        {"a question with its header", {init, ask("  Which\u2028 branch  ")},
         state(A::needsYou(PromptKind::question, "AskUserQuestion"), "m", false, "Which branch")},
        {"a second request removes the header and its tool leads", {init, ask("Which"), bash},
         state(A::needsYou(PromptKind::permission, "Bash"), "m")},
        {"a request without a tool", {init, noTool}, state(A::needsYou(PromptKind::permission, std::nullopt), "m")},
        {"a request and its answer with nothing else", {bash, response}, state(A::working())},
        {"a request and its answer after a result", {ended, bash, response}, state(A::idle(false))},
        {"an answer without a request", {ended, response}, state(A::idle(false))},
        {"answers are not matched to requests", {ask("Which"), bash, response},
         state(A::needsYou(PromptKind::permission, "Bash"))},
        {"an error", {init, failed}, state(A::idle(true), "m")},
        {"a turn cut short", {cut}, state(A::idle(true))},
        {"an error subtype", {errorSubtype}, state(A::idle(true))},
        {"a result saying nothing", {bare}, state(A::idle(false))},
        {"an init after a result", {ended, initNoModel}, state(A::working())},
        {"progress after a result", {ended, status}, state(A::idle(false))},
        {"the latest model of an init that names one", {init, initOther, initNoModel}, state(A::working(), "m2")},
        {"a rate limit inside the window", {init, rateLimit, ended}, state(A::idle(false), "m", true)},
        {"a key with a space before its colon", {spacedKey}, std::nullopt},
        {"a nested result in another type", {init, assistant}, state(A::working(), "m")},
        {"a partial first line and broken JSON", {R"(ubtype":"init"})", R"({"type":"result",)", status}, state(A::working())},
    };
    for (const Case& c : cases) EXPECT_EQ(fold(c.lines), c.state) << c.name;
}

TEST(CoworkAuditState, filtersLinesByTheirBytesBeforeParsing) {
    struct Case {
        std::string line;
        bool passes;
    };
    const Case cases[] = {
        {R"({"type":"system"})", true},
        {R"({"type": 	"result"})", true},
        {R"({"a":{"type":"rate_limit_event"}})", true},
        {R"({"type":"assistant","x":{"type":"command_lifecycle"}})", true},
        {R"({"type" :"system"})", false},
        {R"({"type":"sys\u0074em"})", false},
        {R"({"type":"systemic"})", false},
        {R"({"type":"syst)", false},
        {R"("type":)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CoworkAuditState::carriesAllowedType(bytesOf(c.line)), c.passes) << c.line;
}

TEST(CoworkAuditState, readsTheLastBytesOfTheLogAndNeverWaitsOnAFIFO) {
    const TemporaryFolder folder("torvel-cowork-audit");
    const std::string log = folder.write("audit.jsonl", joined({std::string(5000, 'x'), "\n", init, "\n", bash, "\n"}));
    EXPECT_EQ(CoworkAuditState::deriveFromTailOf(log, CoworkAuditState::tailWindowBytes),
              state(CoworkAuditActivity::needsYou(PromptKind::permission, "Bash"), "m"));
    // A window that starts inside the init line sees only the request.
    EXPECT_EQ(CoworkAuditState::deriveFromTailOf(log, bash.size() + 10),
              state(CoworkAuditActivity::needsYou(PromptKind::permission, "Bash")));
    EXPECT_EQ(CoworkAuditState::deriveFromTailOf(log, 0), std::nullopt);
    EXPECT_EQ(CoworkAuditState::deriveFromTailOf(folder.write("empty.jsonl", ""), 100), std::nullopt);
    EXPECT_EQ(CoworkAuditState::deriveFromTailOf(folder.file("missing.jsonl"), 100), std::nullopt);
    const std::string fifo = folder.file("fifo.jsonl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(CoworkAuditState::deriveFromTailOf(fifo, CoworkAuditState::tailWindowBytes), std::nullopt);
}

TEST(CoworkAuditState, cleansShortDisplayTexts) {
    const std::string forty(40, 'a');
    const std::string thirtyNine(39, 'a');
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> cleaned;
    };
    const Case cases[] = {
        {"plain", "Fix the parser", "Fix the parser"},
        {"bidirectional controls removed", "Fix \u202Ethe\u2066 build\u2069", "Fix the build"},
        {"inner runs collapsed and ends trimmed", "  two \u00A0  words\u3000", "two words"},
        {"a line feed between words is a control", "Fix\nparser", "Fixparser"},
        {"a tab too", "Fix\tparser", "Fixparser"},
        {"a line separator is white space", "Fix\u2028parser", "Fix parser"},
        {"format characters removed", "zero\u200Bwidth\uFEFF", "zerowidth"},
        {"only blanks and controls", " \n\t\u200B\u2029 ", std::nullopt},
        {"empty", "", std::nullopt},
        {"exactly forty", forty, forty},
        {"forty-one", joined({forty, "b"}), joined({forty, "\u2026"})},
        {"a space at the cut stays", joined({thirtyNine, " bcd"}), joined({thirtyNine, " \u2026"})},
        {"characters, not scalars", joined({thirtyNine, "e\u0301xyz"}), joined({thirtyNine, "e\u0301\u2026"})},
    };
    for (const Case& c : cases) EXPECT_EQ(CoworkAuditState::sanitizedQuestionHeader(c.text), c.cleaned) << c.name;
}
