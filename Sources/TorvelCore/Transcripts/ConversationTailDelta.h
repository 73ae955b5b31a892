/*
 * Holds the findings of one transcript scan as plain values, so it can be copied, compared and
 * passed on without the scanner. An empty optional or list means the scan reported nothing of that
 * kind, and isEmpty() sums this up for the whole delta.
 */
#pragma once

#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What one read of a session's transcript found, handed from the tailer's queue to the store.
struct ConversationTailDelta {
    std::optional<TranscriptOriginWindow> originWindow;
    std::vector<ProgressOriginRecord> progressRecords;
    std::string sessionId;
    std::optional<std::string> lastUserPrompt;
    std::optional<std::string> lastAssistantMessage;
    std::optional<ConversationTurnStatus> turnStatus;
    bool hasActivity = false;
    std::optional<CursorQuestionSignal> cursorQuestion;
    std::optional<CodexQuestionSignal> codexQuestion;
    std::vector<CodexQuestionLifecycleEvent> codexQuestionEvents;
    std::optional<CodexAsyncQuestionSignal> codexAsyncQuestion;
    std::optional<CodexPermissionAskSignal> codexPermissionAsk;
    std::optional<CodexPermissionAskState> codexPermissionAskState;
    bool codexAsyncAsksCleared = false;
    std::vector<CodexAsyncQuestionSignal> codexAsyncQuestionEvents;
    std::vector<std::string> completedBackgroundTaskIds;
    std::optional<TailErrorRecord> tailErrorRecord;
    // Says something only about lastAssistantMessage; true by default, even when there is no
    // message.
    bool lastAssistantMessageIsRealReply = true;
    std::optional<ClaudeTranscriptInterrupt> claudeInterrupt;
    std::optional<TimePoint> agentInterruptAt;
    bool turnEndInterrupted = false;

    // Compares every field, session id included, so equal findings from two sessions differ.
    bool operator==(const ConversationTailDelta&) const = default;

    // Leaves a delta for which isEmpty() is true.
    ConversationTailDelta() = default;
    ConversationTailDelta(std::string sessionId, const JSONLTailer::ScanResult::Delta& scanned);

    bool isEmpty() const;
};

} // namespace torvel
