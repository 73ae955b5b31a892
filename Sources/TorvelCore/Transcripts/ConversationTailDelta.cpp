/*
 * Copies a scan's delta into a self-contained value tagged with its session id, and decides
 * whether that value carries any news. The scan result is only read, so it stays usable
 * afterwards.
 */
#include "TorvelCore/Transcripts/ConversationTailDelta.h"

namespace torvel {

ConversationTailDelta::ConversationTailDelta(std::string sessionId, const JSONLTailer::ScanResult::Delta& scanned)
    : originWindow(scanned.originWindow),
      progressRecords(scanned.progressRecords),
      sessionId(std::move(sessionId)),
      lastUserPrompt(scanned.lastUserPrompt),
      lastAssistantMessage(scanned.lastAssistantMessage),
      turnStatus(scanned.turnStatus),
      hasActivity(scanned.hasActivity),
      cursorQuestion(scanned.cursorQuestion),
      codexQuestion(scanned.codexQuestion),
      codexQuestionEvents(scanned.codexQuestionEvents),
      codexAsyncQuestion(scanned.codexAsyncQuestion),
      codexPermissionAsk(scanned.codexPermissionAsk),
      codexPermissionAskState(scanned.codexPermissionAskState),
      codexAsyncAsksCleared(scanned.codexAsyncAsksCleared),
      codexAsyncQuestionEvents(scanned.codexAsyncQuestionEvents),
      completedBackgroundTaskIds(scanned.completedBackgroundTaskIds()),
      tailErrorRecord(scanned.tailError),
      lastAssistantMessageIsRealReply(scanned.lastAssistantMessageIsRealReply),
      claudeInterrupt(scanned.claudeInterrupt),
      agentInterruptAt(scanned.agentInterruptAt),
      turnEndInterrupted(scanned.turnEndInterrupted) {}

// Three fields don't count: sessionId, lastAssistantMessageIsRealReply and turnEndInterrupted. A
// delta with only those set is empty, while an optional holding an empty string still counts as
// news. A new field that carries news has to be added here as well as to the constructor, or a
// delta holding nothing else would pass for empty.
bool ConversationTailDelta::isEmpty() const {
    return !originWindow && progressRecords.empty() && !lastUserPrompt && !lastAssistantMessage && !turnStatus && !cursorQuestion && !codexQuestion &&
           !codexAsyncQuestion && !codexPermissionAsk && !codexPermissionAskState && !tailErrorRecord &&
           !claudeInterrupt && !agentInterruptAt && !hasActivity && !codexAsyncAsksCleared && codexQuestionEvents.empty() &&
           codexAsyncQuestionEvents.empty() && completedBackgroundTaskIds.empty();
}

} // namespace torvel
