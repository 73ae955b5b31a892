/*
 * Runs small transcript blocks through JSONLTailer::scanLines and compares the question signal in
 * the delta that comes out. Each case starts without a running turn and with an empty carry, so
 * its signal comes from its own lines alone. A tool call can open a question, and a later line of
 * the same block can replace or close what an earlier one opened.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

std::optional<CursorQuestionSignal> scan(const std::vector<std::string>& lines) {
    // Each line gets its newline, the last one too, so the block holds complete lines only.
    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    return JSONLTailer::scanLines(block, std::nullopt, {}).delta.cursorQuestion;
}

// The input is spliced in as raw JSON, not as a quoted string, so callers pass a whole object.
std::string assistantCall(const std::string& name, const std::string& input) {
    return R"({"role":"assistant","message":{"content":[{"type":"tool_use","name":")" + name + R"(","input":)" + input +
           "}]}}";
}

} // namespace

TEST(JSONLTailerCursorRecords, questionCallsOpenAndLaterLinesClose) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Empty means the lines say nothing about questions, as with the system role; cleared() is
        // a signal of its own.
        std::optional<CursorQuestionSignal> signal;
    };
    const std::string twoQuestions = R"({"questions":[{"question":"A"},{"question":"B"}]})";
    // The label is the first usable question plus the number of further ones: A, B and C give "A
    // (+2)". A blank prompt wins over the question field beside it and drops that entry, so only
    // "B" is left, without a suffix.
    const Case cases[] = {
        {"two questions", {assistantCall("AskUserQuestion", twoQuestions)}, CursorQuestionSignal::pending("A (+1)")},
        {"three questions", {assistantCall("ask_user_question", R"({"questions":[{"prompt":"A"},{"question":"B"},{"question":"C"}]})")},
         CursorQuestionSignal::pending("A (+2)")},
        {"a blank prompt drops its question", {assistantCall("AskQuestion", R"({"questions":[{"prompt":" ","question":"X"},{"question":"B"}]})")},
         CursorQuestionSignal::pending("B")},
        {"asynchronous call", {assistantCall("AskUserQuestion", R"({"run_async":true,"question":"A"})")},
         CursorQuestionSignal::cleared()},
        {"asynchronous then blocking",
         {R"({"role":"assistant","message":{"content":[{"type":"tool_use","name":"AskQuestion","input":{"runAsync":true,"question":"A"}},{"type":"tool_use","name":"AskQuestion","input":{"question":"B"}}]}})"},
         CursorQuestionSignal::pending("B")},
        {"no input", {R"({"role":"assistant","message":{"content":[{"type":"tool_use","name":"AskQuestion"}]}})"},
         CursorQuestionSignal::pending("")},
        {"title", {assistantCall("ask_followup_question", R"({"title":" T "})")}, CursorQuestionSignal::pending("T")},
        {"question field", {assistantCall("Ask-Question", R"({"question":"Q"})")}, CursorQuestionSignal::pending("Q")},
        {"not a question tool", {assistantCall("ask_user", R"({"question":"Q"})")}, CursorQuestionSignal::cleared()},
        {"the next user line clears", {assistantCall("AskUserQuestion", twoQuestions), R"({"role":"user","message":{"content":[]}})"},
         CursorQuestionSignal::cleared()},
        {"a plain reply clears", {assistantCall("AskUserQuestion", twoQuestions), R"({"role":"assistant","message":{"content":[{"type":"text","text":"ok"}]}})"},
         CursorQuestionSignal::cleared()},
        {"system role", {R"({"role":"system","message":{"content":[]}})"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(scan(c.lines), c.signal) << c.name;
}
