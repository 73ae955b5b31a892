/*
 * Feeds hand-written transcript lines to JSONLTailer and pins what comes back from three ways of
 * reading: a whole block at once, bytes folded in piece by piece, and one-shot questions about a
 * tail. Folding keeps its state with the caller, who passes the same fragment and turn id to
 * successive calls; bytes wait in the fragment until a line feed completes them, and only then is
 * there a delta. A scan's delta can be converted to a ConversationTailDelta, and the two must
 * agree on whether there is anything to report.
 */
#include "TorvelCore/Transcripts/ConversationTailDelta.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvel;

namespace {

// Both fixtures lack the closing line feed, so a test can add it or leave the line unfinished on
// purpose.
const std::string rateLimit =
    R"({"type":"assistant","error":"rate_limit","apiErrorStatus":429,"message":{"content":"Limit reached"}})";
const std::string realReply = R"({"type":"assistant","message":{"content":[{"type":"text","text":"ok"}]}})";

} // namespace

TEST(JSONLTailerScan, deltasAreEmptyUntilSomethingReportable) {
    JSONLTailer::ScanResult::Delta delta;
    EXPECT_TRUE(delta.isEmpty());
    EXPECT_TRUE(delta.lastAssistantMessageIsRealReply);
    // Neither flag counts as news: with both moved off their defaults the delta is still empty,
    // while activity alone fills it.
    delta.turnEndInterrupted = true;
    delta.lastAssistantMessageIsRealReply = false;
    EXPECT_TRUE(delta.isEmpty());
    EXPECT_TRUE(ConversationTailDelta("s", delta).isEmpty());
    delta.hasActivity = true;
    EXPECT_FALSE(delta.isEmpty());
    EXPECT_FALSE(ConversationTailDelta("s", delta).isEmpty());

    JSONLTailer::ScanResult::Delta completions;
    // One completion for each of three deliveries. The conversion lays both ids of a completion
    // into one flat list, whatever its delivery or status, and keeps the repeat when the two are
    // equal, as with c.
    completions.backgroundCompletions = {{"a", "x", "completed", BackgroundCompletion::Delivery::inline_},
                                         {"b", "y", "failed", BackgroundCompletion::Delivery::removed},
                                         {"c", "c", "completed", BackgroundCompletion::Delivery::unresolved}};
    const ConversationTailDelta converted("s", completions);
    EXPECT_EQ(converted.completedBackgroundTaskIds, (std::vector<std::string>{"a", "x", "b", "y", "c", "c"}));
    EXPECT_FALSE(converted.isEmpty());
}

TEST(JSONLTailerScan, linesEndOnlyAtLineFeedsAndEmptyLinesAreSkipped) {
    // Two empty lines lead, the reply ends in CR LF, and the last record has neither its closing
    // brace nor a line feed. It must come back byte for byte as the trailing fragment instead of
    // being parsed.
    const std::string block = "\n\n" + realReply + "\r\n" + R"({"type":"user","message":{"content":"next"}})" +
                              "\n" + R"({"type":"user")";
    const auto result = JSONLTailer::scanLines(block, std::string(""), {});
    EXPECT_EQ(result.delta.lastAssistantMessage, "ok") << "a carriage return stays part of its (valid) line";
    EXPECT_EQ(result.delta.lastUserPrompt, "next");
    EXPECT_EQ(asStringView(result.trailingFragment), R"({"type":"user")");
    EXPECT_FALSE(result.finalCodexTurnID) << "an empty turn id counts as none";
}

TEST(JSONLTailerScan, foldingCountsOnlyNewBytesUntilALineCompletes) {
    Bytes fragment;
    std::optional<std::string> turn;
    auto fold = JSONLTailer::foldAppended("", fragment, turn);
    EXPECT_FALSE(fold.delta);
    EXPECT_EQ(fold.bytesScanned, 0u);

    const std::string line = realReply;
    // Without a line feed the ten bytes are only searched and appended to the fragment: 10 copied,
    // 10 scanned, no delta.
    fold = JSONLTailer::foldAppended(std::string_view(line).substr(0, 10), fragment, turn);
    EXPECT_FALSE(fold.delta);
    EXPECT_EQ(fold.bytesCopied, 10u);
    EXPECT_EQ(fold.bytesScanned, 10u);

    // The reply is 72 bytes, so the rest is 62 + 1 + 9 = 72 too. Copied: 72 onto the fragment plus
    // the 9 left over, 81. Scanned: 72 new bytes plus the joined 82, 154. The ten carried bytes
    // are scanned again because the completed line is read whole.
    const std::string rest = line.substr(10) + "\n" + "{\"partial";
    fold = JSONLTailer::foldAppended(rest, fragment, turn);
    ASSERT_TRUE(fold.delta);
    EXPECT_EQ(fold.delta->lastAssistantMessage, "ok");
    EXPECT_EQ(fold.bytesCopied, rest.size() + 9);
    EXPECT_EQ(fold.bytesScanned, rest.size() + line.size() + 1 + 9);
    EXPECT_EQ(asStringView(fragment), "{\"partial");

    // A plain fold never reports Codex permission asks, even where a turn context would let them.
    Bytes codexFragment;
    const std::string codex =
        R"({"type":"turn_context","payload":{"turn_id":"T","approvals_reviewer":"user","approval_policy":"never"}})"
        "\n"
        R"({"type":"event_msg","payload":{"type":"user_message","message":"hi"}})"
        "\n";
    // The turn context hands its id back through the turn argument, where the next fold would find
    // it.
    fold = JSONLTailer::foldAppended(codex, codexFragment, turn);
    ASSERT_TRUE(fold.delta);
    EXPECT_FALSE(fold.delta->codexPermissionAsk);
    EXPECT_EQ(turn, "T");
}

// A fold's counters are its own bytes, not the fragment's: a fragment carried from earlier folds
// is longer than what the latest fold copied (the fuzz input 00 01 00 folds "\x01\x00" a byte at a time).
TEST(JSONLTailerScan, aFragmentFoldedAByteAtATimeCountsEachByteOnce) {
    // The length is given because the second byte is zero and would otherwise end the string.
    const std::string block("\x01\x00", 2);
    Bytes fragment;
    std::optional<std::string> turn;
    for (std::size_t at = 0; at < block.size(); ++at) {
        const auto fold = JSONLTailer::foldAppended(std::string_view(block).substr(at, 1), fragment, turn);
        EXPECT_FALSE(fold.delta);
        EXPECT_EQ(fold.bytesCopied, 1u) << at;
        EXPECT_EQ(fold.bytesScanned, 1u) << at;
        EXPECT_EQ(fragment.size(), at + 1);
    }
    // Folding piecemeal must leave the same fragment as scanning the block in one go.
    EXPECT_EQ(asStringView(fragment), asStringView(JSONLTailer::scanLines(block, std::nullopt, {}).trailingFragment));

    // The newline that ends the line scans the carried bytes with it, once.
    const auto fold = JSONLTailer::foldAppended("\n", fragment, turn);
    // Nothing follows the line feed, so nothing is copied back. Scanned is the new byte plus the
    // joined line of 2 + 1 bytes, 4 in all.
    EXPECT_EQ(fold.bytesCopied, 1u);
    EXPECT_EQ(fold.bytesScanned, 1u + 3u);
    EXPECT_TRUE(fragment.empty());
}

TEST(JSONLTailerScan, oneShotReadsOfATail) {
    auto signals = JSONLTailer::scanForStatusSignals(rateLimit);
    ASSERT_TRUE(signals.error) << "a last line without its newline is scanned";
    EXPECT_TRUE(signals.error->isRateLimit);
    // A real reply after the rate limit supersedes it, so an old error does not linger.
    EXPECT_FALSE(JSONLTailer::scanForStatusSignals(rateLimit + "\n" + realReply + "\n").error);
    signals = JSONLTailer::scanForStatusSignals("");
    EXPECT_FALSE(signals.error);
    EXPECT_TRUE(signals.completedTaskIds.empty());

    const std::string notice = JSON("<task-notification><task-id>t</task-id><tool-use-id>u</tool-use-id>"
                                    "<status>completed</status></task-notification>")
                                   .dump();
    // The notice already has its quotes and escapes from dump(), so none are added here.
    const std::string enqueue = R"({"type":"queue-operation","operation":"enqueue","content":)" + notice + "}";
    // The same notice is queued twice but its ids are listed once, task id before tool use id.
    EXPECT_EQ(JSONLTailer::scanForStatusSignals(enqueue + "\n" + enqueue + "\n").completedTaskIds,
              (std::vector<std::string>{"t", "u"}));

    const std::string turnEnd = R"({"type":"event_msg","payload":{"type":"task_complete"}})";
    // Unlike the status signals above, the turn status needs the line feed: the same record
    // answers idle with it and nothing without it.
    EXPECT_EQ(JSONLTailer::latestTurnStatus(turnEnd + "\n"), ConversationTurnStatus::idle);
    EXPECT_FALSE(JSONLTailer::latestTurnStatus(turnEnd)) << "an unfinished last line is ignored";
    EXPECT_FALSE(JSONLTailer::latestTurnStatus(realReply + "\n")) << "Claude Code lines carry no turn status";
    // A cleared question is an answer of its own, distinct from having none: a user message clears
    // Cursor's, a completed task clears Codex's.
    EXPECT_EQ(JSONLTailer::latestCursorQuestion(R"({"role":"user","message":{}})" "\n"), CursorQuestionSignal::cleared());
    EXPECT_EQ(JSONLTailer::latestCodexQuestion(turnEnd + "\n"), CodexQuestionSignal::cleared());
}
