/*
 * Feeds hand-written transcript lines to JSONLTailer and checks what one read reports: the last
 * prompt and reply, interrupts, API errors, finished background tasks and the origins of the work.
 * Each test joins its records into one newline-ended block, hands it to scanLines and compares the
 * resulting delta, so the order of records in a list is part of the case: later records can
 * replace, clear or leave alone what earlier ones set. Two tests skip the scan and call the static
 * helpers isErrorRecord and extractText on parsed JSON. Tests that look at origins call scanLines
 * themselves, because the scan helper passes no origin context.
 */
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"
#include "TorvelCoreTests/Claude/TaskNotificationRecords.h"
#include "TorvelCoreTests/Transcripts/CompactionRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Starts every scan from nothing: no running turn, and an empty carry from earlier reads. Each
// line gets its own newline, the last one too, so the block ends on a complete record. The rest of
// the scan result is dropped.
JSONLTailer::ScanResult::Delta scan(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    return JSONLTailer::scanLines(block, std::nullopt, {}).delta;
}

// Carries a promptId and a timestamp because both are read back from the delta, and has neither
// isSidechain nor promptSource, since either one would stop it from counting as an interrupt.
const std::string interruptLine =
    R"({"type":"user","promptId":"p-1","timestamp":"2025-01-01T09:05:00.000Z","message":{"role":"user","content":[{"type":"text","text":"[Request interrupted by user for tool use]"}]}})";

} // namespace

// Prompt and interrupt are checked together because one user record can touch both. The interrupt
// text counts when it sits in a text block of a main-chain record without a prompt source. In the
// rejected variants it is still not taken for a prompt, so both results stay empty.
TEST(JSONLTailerClaudeRecords, userRecordsSetPromptsAndInterrupts) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<std::string> prompt;
        bool interrupt;
    };
    // The last two cases hold the same two records in opposite order. A prompt after the interrupt
    // clears it, while an interrupt after the prompt leaves "go on" in place and is reported
    // beside it.
    const Case cases[] = {
        {"plain prompt", {R"({"type":"user","message":{"content":"  Fix the parser  "}})"}, "Fix the parser", false},
        {"prompt inside request tags",
         {R"({"type":"user","message":{"content":"ctx <USER_REQUEST> do it </USER_REQUEST> tail"}})"}, "do it", false},
        {"opening tag alone keeps the whole text", {R"({"type":"user","message":{"content":"<USER_REQUEST> go"}})"},
         std::nullopt, false},  // begins with "<": mechanical
        {"tool result only", {R"({"type":"user","message":{"content":[{"type":"tool_result","content":"x"}]}})"},
         std::nullopt, false},
        {"second dialect", {R"({"type":"USER_INPUT","message":{"content":"hello"}})"}, "hello", false},
        {"meta record ignored", {R"({"type":"user","isMeta":true,"message":{"content":"hello"}})"}, std::nullopt, false},
        {"interrupt keeps the prompt alone", {interruptLine}, std::nullopt, true},
        {"sidechain interrupt", {R"({"type":"user","isSidechain":true,"message":{"content":[{"type":"text","text":"[Request interrupted by user]"}]}})"},
         std::nullopt, false},
        {"interrupt with a prompt source", {R"({"type":"user","promptSource":"x","message":{"content":[{"type":"text","text":"[Request interrupted by user]"}]}})"},
         std::nullopt, false},
        {"interrupt as plain text", {R"({"type":"user","message":{"content":"[Request interrupted by user]"}})"},
         std::nullopt, false},
        {"a real prompt after an interrupt clears it", {interruptLine, R"({"type":"user","message":{"content":"go on"}})"},
         "go on", false},
        {"an interrupt after a prompt keeps both", {R"({"type":"user","message":{"content":"go on"}})", interruptLine},
         "go on", true},
    };
    for (const Case& c : cases) {
        const auto delta = scan(c.lines);
        EXPECT_EQ(delta.lastUserPrompt, c.prompt) << c.name;
        EXPECT_EQ(delta.claudeInterrupt.has_value(), c.interrupt) << c.name;
    }
    // The table checks mere presence, so the fields are read here from a scan of the interrupt
    // alone. The assert stops the test before an empty optional is dereferenced.
    const auto interrupt = scan({interruptLine}).claudeInterrupt;
    ASSERT_TRUE(interrupt);
    EXPECT_EQ(interrupt->promptId, "p-1");
    // Comes from the "for tool use" ending of the interrupt text.
    EXPECT_TRUE(interrupt->forToolUse);
    // 1,735,689,600 seconds is midnight UTC on 2025-01-01; adding 9 h 5 min, or 32,700 seconds,
    // gives 1,735,722,300, the timestamp of the record.
    EXPECT_EQ(interrupt->occurredAt, TimePoint(std::chrono::seconds(1'735'722'300)));
}

// A compaction writes user records that no person typed. Each case is scanned with and without a
// real prompt before it: with one, "hi there" must survive the later records; without one, no
// prompt may appear. The first check alone would miss a summary that is taken for a prompt when
// nothing else was said.
TEST(JSONLTailerClaudeRecords, theSummaryOfACompactionIsNoPromptOfTheUser) {
    using namespace torvel::testing::CompactionRecords;
    const std::string prompt = R"({"type":"user","uuid":"U","message":{"role":"user","content":"hi there"}})";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"compacted on its own", {claudeBoundary, claudeSummary, claudeLastPrompt}},
        {"the user's /compact",
         {claudeBoundary, claudeSummary, claudeCommandCaveat, claudeCommand, claudeCommandOutput, claudeLastPrompt}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines{prompt};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(scan(lines).lastUserPrompt, "hi there") << c.name;
        EXPECT_FALSE(scan(c.lines).lastUserPrompt) << c.name;

        std::string block;
        for (const std::string& line : c.lines) block += line + "\n";
        // The origin window is filled for a scan that gets an origin context, so the block is
        // scanned again with one. The prompt line is left out here, which means that a humanPrompt
        // record could come from nothing but the compaction.
        const auto origins =
            JSONLTailer::scanLines(block, std::nullopt, {}, std::nullopt, TranscriptOriginContext{"E", 0}).delta.originWindow;
        ASSERT_TRUE(origins) << c.name;
        for (const DoneOriginRecord& record : origins->records) {
            EXPECT_NE(record.kind, DoneActivityKind::humanPrompt) << c.name << ": nobody prompted";
        }
    }
}

// The turn Claude Code starts with a background agent's report reads as the agent's work under the
// user's prompt: its reply is the card's, its report no prompt or human origin, and the task it
// names is done.
TEST(JSONLTailerClaudeRecords, aBackgroundAgentsReportIsNoPromptOfTheUser) {
    namespace records = torvel::testing::TaskNotificationRecords;
    // The order follows the life of one notice: the user's prompt, the notice queued and taken
    // from the queue, a meta reminder, the notice as a user record, and the reply to it.
    const std::vector<std::string> lines{records::humanPrompt, records::enqueued, records::dequeued,
                                         records::metaReminder, records::notification, records::reply};
    const auto delta = scan(lines);
    EXPECT_EQ(delta.lastUserPrompt, "Please delegate the command now");
    EXPECT_EQ(delta.lastAssistantMessage, "Reply 111 from the stand-in.");
    // One finished task yields two ids, its task id and the id of the tool use that started it, so
    // a caller can match on either.
    EXPECT_EQ(delta.completedBackgroundTaskIds(), (std::vector<std::string>{"ad0393c0dc206821f", "toolu_106"}));
    // Scanned alone, the notice has no earlier prompt to hide behind: a prompt here could come
    // from nothing but its own text.
    EXPECT_FALSE(scan({records::notification}).lastUserPrompt);

    // Another origin than a person's, in plain words, is no prompt either.
    EXPECT_FALSE(scan({R"({"type":"user","origin":{"kind":"scheduled"},"message":{"content":"check the build"}})"})
                     .lastUserPrompt);

    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    const auto origins =
        JSONLTailer::scanLines(block, std::nullopt, {}, std::nullopt, TranscriptOriginContext{"E", 0}).delta.originWindow;
    ASSERT_TRUE(origins);
    // Counting, instead of looking for one match, catches a notice that is recorded as a second
    // human prompt beside the real one.
    const auto humans = std::count_if(origins->records.begin(), origins->records.end(), [](const DoneOriginRecord& record) {
        return record.kind == DoneActivityKind::humanPrompt;
    });
    EXPECT_EQ(humans, 1) << "only the user's own prompt";
}

// The fixtures are combined in different orders to show which record replaces which. An error
// record sets tailError and no reply; a synthetic reply sets the message but keeps the error; a
// record from a real model clears both the error and a pending interrupt, even when it holds tool
// calls and no text.
TEST(JSONLTailerClaudeRecords, assistantRecordsSetRepliesAndErrors) {
    const std::string rateLimit =
        R"({"type":"assistant","isApiErrorMessage":true,"error":"rate_limit","apiErrorStatus":429,"quotaLimits":{"rateLimitType":"five_hour"},"message":{"model":"<synthetic>","content":[{"type":"text","text":"Limit reached · resets 5pm"}]}})";
    const std::string apiError =
        R"({"type":"assistant","isApiErrorMessage":true,"message":{"content":[{"type":"text","text":"Overloaded"}]}})";
    const std::string synthetic =
        R"({"type":"assistant","message":{"model":"<synthetic>","content":[{"type":"text","text":"No response"}]}})";
    const std::string real = R"({"type":"assistant","message":{"model":"m","content":[{"type":"text","text":"Done."}]}})";
    const std::string toolsOnly = R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"t1"}]}})";
    const std::string thinking = R"({"type":"assistant","message":{"content":[],"thinking":"  pondering \n"}})";

    auto delta = scan({rateLimit});
    ASSERT_TRUE(delta.tailError);
    // The reason is the error field with its underscore turned into a space. The hint is the part
    // of the sentence after the "·" separator, and the window is copied from rateLimitType.
    EXPECT_EQ(delta.tailError->reason, "rate limit");
    EXPECT_TRUE(delta.tailError->isRateLimit);
    EXPECT_EQ(delta.tailError->sentence, "Limit reached · resets 5pm");
    EXPECT_EQ(delta.tailError->recoveryHint, "resets 5pm");
    EXPECT_EQ(delta.tailError->window, "five_hour");
    EXPECT_FALSE(delta.lastAssistantMessage);

    delta = scan({apiError});
    ASSERT_TRUE(delta.tailError);
    // Without an error field or a status there is nothing specific to name, so the general reason
    // is used.
    EXPECT_EQ(delta.tailError->reason, "API error");
    EXPECT_FALSE(delta.tailError->isRateLimit);
    EXPECT_EQ(delta.tailError->recoveryHint, "Overloaded");  // no separator: the whole text

    // The status 429 is enough to make this a rate limit, as the record has no error field. Its
    // content is a plain string, which is read like a text block.
    delta = scan({R"({"type":"assistant","isApiErrorMessage":true,"apiErrorStatus":429,"message":{"content":"x ·"}})"});
    ASSERT_TRUE(delta.tailError);
    EXPECT_TRUE(delta.tailError->isRateLimit);
    EXPECT_EQ(delta.tailError->recoveryHint, "x ·");  // nothing after the separator: the whole text

    delta = scan({rateLimit, synthetic});
    EXPECT_EQ(delta.lastAssistantMessage, "No response");
    EXPECT_FALSE(delta.lastAssistantMessageIsRealReply);
    EXPECT_TRUE(delta.tailError) << "a synthetic reply keeps the error";

    delta = scan({rateLimit, synthetic, real});
    EXPECT_EQ(delta.lastAssistantMessage, "Done.");
    EXPECT_TRUE(delta.lastAssistantMessageIsRealReply);
    EXPECT_FALSE(delta.tailError);

    delta = scan({rateLimit, interruptLine, toolsOnly});
    EXPECT_FALSE(delta.lastAssistantMessage);
    EXPECT_FALSE(delta.tailError) << "a real reply without text still clears the error";
    EXPECT_FALSE(delta.claudeInterrupt);

    // The content list is empty, so the message's thinking text stands in as the reply, trimmed at
    // both ends.
    delta = scan({thinking});
    EXPECT_EQ(delta.lastAssistantMessage, "pondering");

    delta = scan({R"({"type":"user","message":{"content":"again"}})", rateLimit,
                  R"({"type":"user","message":{"content":"retry please"}})"});
    EXPECT_FALSE(delta.tailError) << "a real prompt supersedes the error";
}

// Any one of three top-level marks is enough: the flag set to true, a non-blank error string, or a
// numeric status. A value of the wrong type, such as the string "500", does not count, nor does a
// flag nested inside message.
TEST(JSONLTailerClaudeRecords, errorRecordsAreToldFromTheRecordAlone) {
    struct Case {
        const char* json;
        bool error;
    };
    const Case cases[] = {
        {R"({"isApiErrorMessage":true})", true},
        {R"({"isApiErrorMessage":false})", false},
        {R"({"error":"overloaded"})", true},
        {R"({"error":"  \n"})", false},
        {R"({"error":7})", false},
        {R"({"apiErrorStatus":500})", true},
        {R"({"apiErrorStatus":"500"})", false},
        {R"({"message":{"isApiErrorMessage":true}})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(JSONLTailer::isErrorRecord(JSON::parse(c.json)), c.error) << c.json;
}

// An enqueue announces a finished task without settling how its notice was delivered. The first
// record that settles it wins, and later records for the same task neither change the delivery nor
// add a second entry.
TEST(JSONLTailerClaudeRecords, backgroundNoticesKeepTheirFirstDecidedDelivery) {
    const auto notice = [](const char* status, bool withToolUse = true) {
        std::string text = std::string("<task-notification><task-id>a1</task-id>") +
                           (withToolUse ? "<tool-use-id>tu1</tool-use-id>" : "") + "<status>" + status +
                           "</status></task-notification>";
        // Dumping the text as JSON adds the quotes and escapes, so the result can be pasted in as
        // a field value.
        return JSON(text).dump();
    };
    const auto enqueue = [&](const char* status, bool withToolUse = true) {
        return R"({"type":"queue-operation","operation":"enqueue","content":)" + notice(status, withToolUse) + "}";
    };
    const std::string dequeue = R"({"type":"queue-operation","operation":"dequeue"})";
    const std::string remove = R"({"type":"queue-operation","operation":"remove","content":)" + notice("completed") + "}";
    using Delivery = BackgroundCompletion::Delivery;

    auto delta = scan({enqueue("completed"), dequeue});
    ASSERT_EQ(delta.backgroundCompletions.size(), 1u);
    EXPECT_EQ(delta.backgroundCompletions[0].delivery, Delivery::inline_);

    // The remove settles the delivery as removed. The dequeue would otherwise make it inline_, as
    // in the scan above, and the repeated enqueue must not open a new entry.
    delta = scan({enqueue("completed"), remove, dequeue, enqueue("completed")});
    ASSERT_EQ(delta.backgroundCompletions.size(), 1u);
    EXPECT_EQ(delta.backgroundCompletions[0].delivery, Delivery::removed);
    EXPECT_EQ(delta.completedBackgroundTaskIds(), (std::vector<std::string>{"a1", "tu1"}));

    // A failed task is finished too, so it is listed like a completed one. A notice that arrives
    // as an attachment counts as removed.
    delta = scan({R"({"type":"attachment","attachment":{"prompt":)" + notice("failed") + "}}"});
    ASSERT_EQ(delta.backgroundCompletions.size(), 1u);
    EXPECT_EQ(delta.backgroundCompletions[0].delivery, Delivery::removed);

    delta = scan({R"({"type":"user","message":{"content":)" + notice("completed") + "}}"});
    ASSERT_EQ(delta.backgroundCompletions.size(), 1u);
    EXPECT_EQ(delta.backgroundCompletions[0].delivery, Delivery::inline_);

    // Neither notice gives an entry: the first task is still running, and the second notice lacks
    // its tool use id.
    EXPECT_TRUE(scan({enqueue("running")}).backgroundCompletions.empty());
    EXPECT_TRUE(scan({enqueue("completed", false)}).backgroundCompletions.empty());
}

// Text is trimmed, blank blocks and blocks of other types are skipped, and the rest is joined with
// newlines. One array element that is not an object voids the whole list, so [text "a", "b"] gives
// nothing, not "a".
TEST(JSONLTailerClaudeRecords, extractsTextFromStringsAndTextBlocks) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {R"("  hi  ")", "hi"},
        {R"("   ")", std::nullopt},
        {R"([{"type":"text","text":" a "},{"type":"image"},{"type":"text","text":"b"},{"type":"text","text":"  "}])",
         "a\nb"},
        {R"([{"type":"text","text":"a"},"b"])", std::nullopt},
        {R"(42)", std::nullopt},
    };
    for (const Case& c : cases) {
        const JSON content = JSON::parse(c.json);
        EXPECT_EQ(JSONLTailer::extractText(&content), c.text) << c.json;
    }
    // A null pointer stands for an absent content field and gives no text.
    EXPECT_EQ(JSONLTailer::extractText(nullptr), std::nullopt);
}
