// The records by which Gemini CLI 0.72 and Copilot CLI 1.0.102 tell, in their own logs, that the
// user interrupted a turn, as those programs wrote them (long members shortened), beside the records
// around them that tell nothing of the kind.
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

using Kind = JSONLTailer::QuickTypeKind;

// Ends each record with a line break, the last one included, so that the scan sees complete lines.
// The scan gets no earlier state, so the delta comes from the given records alone.
JSONLTailer::ScanResult::Delta scan(const std::vector<std::string>& lines) {
    std::string block;
    for (const std::string& line : lines) block += line + "\n";
    return JSONLTailer::scanLines(block, std::nullopt, {}).delta;
}

// The result is dereferenced without a check, so the stamp must be one that recordTimestamp can
// parse.
TimePoint at(const char* stamp) { return *JSONLTailer::recordTimestamp(std::string_view(stamp)); }

// Gemini CLI's chat file ("session-*.jsonl").
const std::string geminiPrompt =
    R"({"id":"eb9030ad","timestamp":"2027-01-02T04:22:15.387Z","type":"user","content":[{"text":"Say hello"}]})";
// The type "info" does not make this an interrupt by itself: geminiOtherInfo has the same type,
// and its different content makes the probe skip it.
const std::string geminiCancelled =
    R"({"id":"09daea31","timestamp":"2027-01-02T04:22:52.785Z","type":"info","content":"Request cancelled."})";
// Has neither a type nor a timestamp. It follows the cancel notice in the scan below and must not
// disturb the time already found.
const std::string geminiRewind = R"({"$rewindTo":"f6daf3a5-5d53-4089-99c8-e9db8ffcc553"})";
const std::string geminiSet = R"({"$set":{"lastUpdated":"2027-01-02T04:22:52.786Z"}})";
// Has the same shape as geminiBlockedTool, down to the tool's name. The error text is what
// separates a cancel by the user from a block by a hook.
const std::string geminiCancelledTool =
    R"({"id":"b575c348","timestamp":"2027-01-02T04:23:35.398Z","type":"user","content":[{"functionResponse":{"id":"run_shell_command_0","name":"run_shell_command","response":{"error":"[Operation Cancelled] Reason: Operation cancelled by user"}}}]})";
const std::string geminiBlockedTool =
    R"({"id":"1c2f7cc9","timestamp":"2027-01-02T04:28:34.315Z","type":"user","content":[{"functionResponse":{"id":"run_shell_command_0","name":"run_shell_command","response":{"error":"Tool execution blocked: No reason provided"}}}]})";
// Carries the status "cancelled" on the tool call, yet the scan that holds it beside
// geminiCancelled expects the time of the notice, 04:22:52.785, and not this record's
// 04:23:15.248.
const std::string geminiScheduledTool =
    R"({"id":"605ab031","timestamp":"2027-01-02T04:23:15.248Z","type":"gemini","content":"","model":"gemini-2.5-flash","toolCalls":[{"id":"run_shell_command_0","name":"run_shell_command","args":{"command":"touch f"},"status":"cancelled"}]})";
const std::string geminiOtherInfo =
    R"({"id":"1a2b","timestamp":"2027-01-02T04:30:00.000Z","type":"info","content":"Switched to fallback model."})";
const std::string geminiReply =
    R"({"id":"7e0698e3","timestamp":"2027-01-02T04:23:02.596Z","type":"gemini","content":"done.","model":"gemini-2.5-flash"})";

// Copilot CLI's session log ("session-state/<id>/events.jsonl").
const std::string copilotPrompt =
    R"({"type":"user.message","data":{"content":"Say hello","interactionId":"7dd44fa4","turnId":"0"},"id":"5b5","timestamp":"2027-01-02T04:24:25.831Z"})";
const std::string copilotTurnEnd =
    R"({"type":"assistant.turn_end","data":{"turnId":"0"},"id":"dd2781c0","timestamp":"2027-01-02T04:24:34.992Z","parentId":"4144c679"})";
// Written 4 ms after the turn's end, so the scan must still take it in once it has passed
// copilotTurnEnd.
const std::string copilotAbort =
    R"({"type":"abort","data":{"reason":"user_abort"},"id":"a4cd8ba5","timestamp":"2027-01-02T04:24:34.996Z","parentId":"dd2781c0"})";
// Gives the same reason as copilotAbort. The agentId marks it as a subagent's record, which says
// nothing about the main turn.
const std::string copilotSubagentAbort =
    R"({"type":"abort","agentId":"sub-1","data":{"reason":"user_abort"},"id":"a5","timestamp":"2027-01-02T04:24:35.000Z"})";
// An interrupt because "rewind" is among the pendingRewriteSources. In copilotCheckpoint that list
// is empty, and the same record type is skipped.
const std::string copilotRewound =
    R"({"type":"session.usage_checkpoint","data":{"totalNanoAiu":0,"totalPremiumRequests":0,"modelCacheState":[],"promptCacheBreakState":[{"conversation":"main","models":{},"lastActiveModel":null,"pendingRewriteSources":["rewind"]}]},"id":"3d53cbd2","timestamp":"2027-01-02T04:25:09.707Z","parentId":"1eda0e6a"})";
const std::string copilotCheckpoint =
    R"({"type":"session.usage_checkpoint","data":{"totalNanoAiu":0,"promptCacheBreakState":[{"conversation":"main","models":{},"pendingRewriteSources":[]}]},"id":"3d54","timestamp":"2027-01-02T04:26:00.000Z"})";

} // namespace

TEST(JSONLTailerAgentInterrupts, theAgentsOwnInterruptRecordsPassTheLineProbe) {
    const struct {
        const char* name;
        // Refers to the constants above instead of copying them.
        const std::string& line;
        Kind kind;
    } cases[] = {
        {"Gemini's cancel notice", geminiCancelled, Kind::agentInterrupt},
        {"another Gemini notice", geminiOtherInfo, Kind::skip},
        {"Gemini's cancelled tool response is a user record", geminiCancelledTool, Kind::user},
        {"Copilot's abort", copilotAbort, Kind::agentInterrupt},
        {"Copilot's rewind", copilotRewound, Kind::agentInterrupt},
        {"Copilot's plain usage checkpoint", copilotCheckpoint, Kind::skip},
        {"Copilot's prompt", copilotPrompt, Kind::skip},
        {"Copilot's turn end", copilotTurnEnd, Kind::skip},
    };
    // The cancelled tool response is probed as an ordinary user record, so its interrupt can be
    // recognised only later, from the record's content. That part is covered by the scan test
    // below.
    for (const auto& c : cases) EXPECT_EQ(JSONLTailer::quickTypeProbe(c.line, false), c.kind) << c.name;

    // A record another agent's log shares a name with never shadows the record's own known type.
    const std::string claudeUserWithNestedInfo =
        R"({"message":{"content":[{"type":"info","text":"Request cancelled."}]},"type":"user"})";
    // The nested "info" and the cancel text stand before the record's own type in the line. A
    // probe that settled for the first "type" it met would take this user record for a Gemini
    // cancel notice.
    EXPECT_EQ(JSONLTailer::quickTypeProbe(claudeUserWithNestedInfo, false), Kind::user);
}

TEST(JSONLTailerAgentInterrupts, aScanReportsWhenTheAgentWroteThatTheUserInterruptedTheTurn) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        // No value means that the records must not be reported as an interrupt. This also holds
        // for an abort without a timestamp, as there is no time to report.
        std::optional<TimePoint> interruptedAt;
    } cases[] = {
        {"Gemini cancelled mid-answer", {geminiPrompt, geminiCancelled, geminiSet, geminiRewind, geminiSet},
         at("2027-01-02T04:22:52.785Z")},
        {"Gemini cancelled a tool call it held", {geminiScheduledTool, geminiCancelled, geminiSet},
         at("2027-01-02T04:22:52.785Z")},
        {"the cancelled tool's answer alone", {geminiCancelledTool}, at("2027-01-02T04:23:35.398Z")},
        {"a later record's time wins", {geminiCancelled, geminiCancelledTool}, at("2027-01-02T04:23:35.398Z")},
        {"a tool the hook blocked goes on with the turn", {geminiBlockedTool, geminiReply}, std::nullopt},
        {"a plain Gemini turn", {geminiPrompt, geminiReply}, std::nullopt},
        {"another Gemini notice", {geminiOtherInfo}, std::nullopt},
        {"Copilot interrupted", {copilotPrompt, copilotTurnEnd, copilotAbort}, at("2027-01-02T04:24:34.996Z")},
        {"Copilot took a prompt back", {copilotTurnEnd, copilotAbort, copilotRewound}, at("2027-01-02T04:25:09.707Z")},
        {"a Copilot subagent's abort", {copilotPrompt, copilotSubagentAbort}, std::nullopt},
        {"a plain Copilot checkpoint", {copilotPrompt, copilotTurnEnd, copilotCheckpoint}, std::nullopt},
        {"an abort without a time", {R"({"type":"abort","data":{"reason":"user_abort"}})"}, std::nullopt},
    };
    // Where two records tell of an interrupt, the later one sets the time: an abort at
    // 04:24:34.996 followed by a rewind at 04:25:09.707 reports the rewind.
    for (const auto& c : cases) {
        const JSONLTailer::ScanResult::Delta delta = scan(c.lines);
        EXPECT_EQ(delta.agentInterruptAt, c.interruptedAt) << c.name;
        // Ties emptiness to exactly two things, an interrupt time or a user prompt. An interrupt
        // alone must make the delta count as not empty, and a delta that is not empty for some
        // other reason fails here.
        EXPECT_EQ(delta.isEmpty(), !c.interruptedAt && !delta.lastUserPrompt) << c.name;
        // Only the agent's own record tells; nothing reads it as a Claude Code interrupt or a turn end.
        EXPECT_FALSE(delta.claudeInterrupt) << c.name;
        // Holds for the cases with copilotTurnEnd as well: that record must not set a turn status
        // in this scan.
        EXPECT_FALSE(delta.turnStatus) << c.name;
        // The time must also survive the step from the scan's delta to the conversation's delta,
        // and a missing time must stay missing.
        EXPECT_EQ(ConversationTailDelta("s", delta).agentInterruptAt, c.interruptedAt) << c.name;
    }
}
