/*
 * Answers one-off questions about a piece of log by running scanLines from a blank state and
 * picking single fields out of the delta.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <string>

namespace torvel {

JSONLTailer::StatusSignals JSONLTailer::scanForStatusSignals(std::string_view bytes) {
    std::string terminated;
    std::string_view block = bytes;
    // A tail's last line may lack its newline and still be the newest error.
    if (bytes.empty() || bytes.back() != '\n') {
        terminated.reserve(bytes.size() + 1);
        terminated.append(bytes);
        terminated.push_back('\n');
        block = terminated;
    }
    // block may point into terminated, which therefore has to live until the scan is done.
    const ScanResult scan = scanLines(block, std::nullopt, CodexPermissionAskCarry{});
    return {scan.delta.completedBackgroundTaskIds(), scan.delta.tailError};
}

// As in the two functions below, a last line without its newline is not considered, because
// scanLines leaves it as a fragment.
std::optional<ConversationTurnStatus> JSONLTailer::latestTurnStatus(std::string_view bytes) {
    return scanLines(bytes, std::nullopt, CodexPermissionAskCarry{}).delta.turnStatus;
}

std::optional<CursorQuestionSignal> JSONLTailer::latestCursorQuestion(std::string_view bytes) {
    return scanLines(bytes, std::nullopt, CodexPermissionAskCarry{}).delta.cursorQuestion;
}

std::optional<CodexQuestionSignal> JSONLTailer::latestCodexQuestion(std::string_view bytes) {
    return scanLines(bytes, std::nullopt, CodexPermissionAskCarry{}).delta.codexQuestion;
}

} // namespace torvel
