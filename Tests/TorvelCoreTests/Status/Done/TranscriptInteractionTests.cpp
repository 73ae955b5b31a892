/*
 * Tests the backward search through a transcript tail for the last time the user or the model
 * really did something. One group of cases settles which single record counts, the other how the
 * walk passes over unusable lines and where a horizon stops it. A walk ends in Found with a time,
 * OlderThan with the time of the old record that stopped it, or Unknown. The helpers build JSON
 * lines with their final line feed, so they can be joined into a tail.
 */
#include "TorvelCore/Status/Done/TranscriptInteraction.h"
#include "TorvelCore/Support/ISO8601.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;
using namespace torvel::TranscriptInteraction;

namespace {

TimePoint at(const char* text) {
    // The parse result is dereferenced directly, so the text must be a valid ISO 8601 time.
    return *ISO8601::parse(text);
}

// content is raw JSON, so a plain prompt has to bring its own quotes. extra lands between the type
// and the timestamp, so unless it is empty it must end in a comma or the line will not parse.
std::string user(const char* time, const std::string& content, const std::string& extra = "") {
    return std::string(R"({"type":"user",)") + extra + R"("timestamp":")" + time +
           R"(","message":{"role":"user","content":)" + content + "}}\n";
}

std::string assistant(const char* time, const std::string& model, const std::string& content) {
    return std::string(R"({"type":"assistant","timestamp":")") + time + R"(","message":{"model":")" + model +
           R"(","content":)" + content + "}}\n";
}

} // namespace

// One tool result among the blocks rejects a prompt, while a blank text block is passed over if
// another has text. Flags count only as JSON booleans: isMeta true rejects the record, the string
// "true" does not. For the assistant a tool use is content enough, but a blank or bracketed model
// name rejects the turn.
TEST(TranscriptInteraction, recordsQualifyOnlyAsRealPromptsOrRealTurns) {
    const struct {
        const char* name;
        std::string line;
        bool real;
    } cases[] = {
        {"a typed prompt", user("2025-05-01T10:00:00Z", R"("fix the build")"), true},
        {"text blocks, the first blank", user("2025-05-01T10:00:00Z", R"([{"type":"text","text":"  "},{"type":"text","text":"go"}])"), true},
        {"a tool result among the blocks", user("2025-05-01T10:00:00Z", R"([{"type":"text","text":"go"},{"type":"tool_result"}])"), false},
        {"blank text", user("2025-05-01T10:00:00Z", R"(" \n ")"), false},
        {"a local command", user("2025-05-01T10:00:00Z", R"("<local-command-stdout>ok</local-command-stdout>")"), false},
        {"a task notification", user("2025-05-01T10:00:00Z", R"("<task-notification>done</task-notification>")"), false},
        {"meta", user("2025-05-01T10:00:00Z", R"("hello")", R"("isMeta":true,)"), false},
        {"compact summary", user("2025-05-01T10:00:00Z", R"("hello")", R"("isCompactSummary":true,)"), false},
        {"a prompt of the user's own origin", user("2025-05-01T10:00:00Z", R"("hello")", R"("origin":{"kind":"human"},)"), true},
        {"a prompt Claude Code wrote for a scheduled wake-up",
         user("2025-05-01T10:00:00Z", R"("check the build")", R"("origin":{"kind":"scheduled"},)"), false},
        {"a message relayed from another session",
         user("2025-05-01T10:00:00Z", R"("[10:04] <relay>hi</relay>")"), false},
        {"side chain", user("2025-05-01T10:00:00Z", R"("hello")", R"("isSidechain":true,)"), false},
        {"meta written as text is no flag", user("2025-05-01T10:00:00Z", R"("hello")", R"("isMeta":"true",)"), true},
        {"a real turn", assistant("2025-05-01T10:00:00Z", "model-a", R"([{"type":"text","text":"Done."}])"), true},
        {"an empty text block and a tool use", assistant("2025-05-01T10:00:00Z", "model-a", R"([{"type":"text","text":""},{"type":"tool_use"}])"), true},
        {"a bracketed model", assistant("2025-05-01T10:00:00Z", "<synthetic>", R"([{"type":"text","text":"x"}])"), false},
        {"a blank model", assistant("2025-05-01T10:00:00Z", "  ", R"("x")"), false},
        {"no content", assistant("2025-05-01T10:00:00Z", "model-a", R"([{"type":"text","text":" "}])"), false},
        {"another type", R"({"type":"summary","message":{"role":"user","content":"x"}})", false},
    };
    for (const auto& c : cases) {
        const JSON record = JSON::parse(c.line);
        EXPECT_EQ(qualifies(record), c.real) << c.name;
    }
    // The record's type and the role inside its message must agree; here user meets assistant and
    // fails.
    EXPECT_FALSE(qualifies(JSON::parse(R"({"type":"user","message":{"role":"assistant","content":"x"}})")));
}

TEST(TranscriptInteraction, theNewestRealInteractionIsFoundFromTheEndOfTheTail) {
    // Read from the end, the blank line, the queue operation and the tool result are passed over,
    // and the tool use at 10:01:00.250 is the first record that counts. The prompt at 10:00 is
    // older and loses to it.
    const std::string tail = user("2025-05-01T10:00:00Z", R"("first")") +
                             assistant("2025-05-01T10:01:00.250Z", "model-a", R"([{"type":"tool_use"}])") +
                             user("2025-05-01T10:02:00Z", R"([{"type":"tool_result"}])") +
                             R"({"type":"queue-operation","timestamp":"2025-05-01T10:03:00Z"})" "\n" "\n";
    EXPECT_EQ(newestRealInteraction(tail, std::nullopt), Newest(Found{at("2025-05-01T10:01:00Z") + std::chrono::milliseconds(250)}));
}

// A qualifying record wins even when it is older than the horizon; records that do not qualify are
// the ones that can stop the walk. With the prompt at 09:00 and the horizon at 09:45, a
// notification at 09:30 gives OlderThan 09:30 and hides the prompt, while an attachment at 10:30
// is skipped and the prompt is found.
TEST(TranscriptInteraction, skipsLinesItCannotReadAndStopsAtTheHorizon) {
    // Lines placed after this one are newer in the walk, so a result of 09:00 shows they were
    // passed over.
    const std::string real = user("2025-05-01T09:00:00Z", R"("old prompt")");
    const struct {
        const char* name;
        std::string tail;
        std::optional<TimePoint> horizon;
        Newest newest;
    } cases[] = {
        {"empty", "", std::nullopt, Unknown{}},
        {"only line breaks", "\n\n", std::nullopt, Unknown{}},
        {"no final line feed", real.substr(0, real.size() - 1), std::nullopt, Found{at("2025-05-01T09:00:00Z")}},
        {"a qualifying record without a readable time is passed over",
         real + user("2025-05-01 10:00", R"("newer")"), std::nullopt, Found{at("2025-05-01T09:00:00Z")}},
        {"a space after the colon hides the marker",
         real + R"({"type":"user","timestamp": "2025-05-01T10:00:00Z","message":{"role":"user","content":"x"}})" "\n",
         std::nullopt, Found{at("2025-05-01T09:00:00Z")}},
        {"a line that does not parse", real + R"({"type":"user","timestamp":"2025-05-01T10:00:00Z",)" "\n",
         std::nullopt, Found{at("2025-05-01T09:00:00Z")}},
        {"an old non-qualifying record ends the walk",
         real + user("2025-05-01T09:30:00Z", R"("<task-notification>")"), at("2025-05-01T09:45:00Z"),
         OlderThan{at("2025-05-01T09:30:00Z")}},
        {"an old other record gives its time from the bytes",
         real + R"({"type":"attachment","timestamp":"2025-05-01T09:30:00Z"})" "\n", at("2025-05-01T09:45:00Z"),
         OlderThan{at("2025-05-01T09:30:00Z")}},
        {"a newer other record is skipped",
         real + R"({"type":"attachment","timestamp":"2025-05-01T10:30:00Z"})" "\n", at("2025-05-01T09:45:00Z"),
         Found{at("2025-05-01T09:00:00Z")}},
        {"a real interaction older than the horizon is still found", real, at("2025-05-01T09:45:00Z"),
         Found{at("2025-05-01T09:00:00Z")}},
        {"nothing real", user("2025-05-01T09:00:00Z", R"([{"type":"tool_result"}])"), std::nullopt, Unknown{}},
        {"carriage returns stay in their line", real.substr(0, real.size() - 1) + "\r\n", std::nullopt,
         Found{at("2025-05-01T09:00:00Z")}},
    };
    for (const auto& c : cases) EXPECT_EQ(newestRealInteraction(c.tail, c.horizon), c.newest) << c.name;
}
