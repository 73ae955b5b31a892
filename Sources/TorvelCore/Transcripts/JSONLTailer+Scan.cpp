/*
 * Splits a block of log bytes into lines, feeds them to apply and gathers one delta plus the state
 * the next block needs. scanLines is the core; foldAppended wraps it for data arriving in pieces,
 * keeping the unfinished line in a buffer owned by the caller. The turn id and the standing
 * permission asks pass from one scan to the next through the result. PermissionScan tracks those
 * asks during a scan and sums them up as a single signal at the end.
 */
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <algorithm>
#include <cstring>

namespace torvel {

std::vector<std::string> JSONLTailer::ScanResult::Delta::completedBackgroundTaskIds() const {
    std::vector<std::string> ids;
    // A completion contributes both its task id and its tool-use id, so two completions give four
    // entries.
    ids.reserve(backgroundCompletions.size() * 2);
    for (const BackgroundCompletion& completion : backgroundCompletions) {
        ids.push_back(completion.taskId);
        ids.push_back(completion.toolUseId);
    }
    return ids;
}

bool JSONLTailer::ScanResult::Delta::isEmpty() const {
    // The folds discard a delta for which this is true, so a new field must be added here or it
    // gets lost when it is the only one set. An origin window counts as content even without
    // records, which lets its end position reach the receiver.
    return !originWindow && progressRecords.empty() && !lastUserPrompt && !lastAssistantMessage && !turnStatus && !cursorQuestion && !codexQuestion &&
           !codexAsyncQuestion && !codexPermissionAsk && !codexPermissionAskState && !tailError && !claudeInterrupt && !agentInterruptAt &&
           !hasActivity && !codexAsyncAsksCleared && codexQuestionEvents.empty() && codexAsyncQuestionEvents.empty() &&
           backgroundCompletions.empty();
}

// The asks come over from the carry, but the change flags start fresh, so signal() reports what
// happened in this block alone.
JSONLTailer::PermissionScan JSONLTailer::PermissionScan::from(const CodexPermissionAskCarry& carry) {
    PermissionScan scan;
    scan.reachesPerson = carry.reachesPerson;
    scan.standing = carry.standing;
    return scan;
}

CodexPermissionAskCarry JSONLTailer::PermissionScan::carry() const { return {reachesPerson, standing}; }

void JSONLTailer::PermissionScan::ask(const std::string& callId, std::vector<CodexPermissionKind> kinds) {
    // An unknown answer blocks the ask just as false does.
    if (reachesPerson != true) return;
    const bool known = std::any_of(standing.begin(), standing.end(),
                                   [&callId](const CodexPermissionAsk& ask) { return ask.callId == callId; });
    // A repeated call id keeps its first place and its first kinds.
    if (known) return;
    standing.push_back({callId, std::move(kinds)});
    askAdded = true;
}

void JSONLTailer::PermissionScan::output(const std::string& callId) {
    const auto found = std::find_if(standing.begin(), standing.end(),
                                    [&callId](const CodexPermissionAsk& ask) { return ask.callId == callId; });
    // Outputs of calls that are not standing asks are ignored and cause no signal.
    if (found == standing.end()) return;
    standing.erase(found);
    answered.push_back(callId);
}

void JSONLTailer::PermissionScan::withdraw() {
    if (standing.empty()) return;
    standing.clear();
    cleared = true;
}

bool JSONLTailer::PermissionScan::namesAStandingCall(std::string_view line) const {
    for (const CodexPermissionAsk& ask : standing) {
        for (std::size_t p = line.find(ask.callId); p != std::string_view::npos; p = line.find(ask.callId, p + 1)) {
            const std::size_t after = p + ask.callId.size();
            // The quotes on both sides demand a whole JSON string, so id "c1" is not found inside
            // "c12".
            if (p > 0 && line[p - 1] == '"' && after < line.size() && line[after] == '"') return true;
        }
    }
    return false;
}

std::optional<CodexPermissionAskSignal> JSONLTailer::PermissionScan::signal() const {
    if (!askAdded && answered.empty() && !cleared) return std::nullopt;
    // Remaining asks win over answers: with A and B standing, an output for B reports A as asked
    // again. With none left, a withdrawal wins over answers.
    if (!standing.empty()) return CodexPermissionAskSignal::asked(standing.back().callId, standing.back().kinds);
    if (cleared) return CodexPermissionAskSignal::cleared();
    return CodexPermissionAskSignal::answered(answered);
}

JSONLTailer::ScanResult JSONLTailer::scanLines(std::string_view block, std::optional<std::string> initialCodexTurnID,
                                               const CodexPermissionAskCarry& initialPermissionCarry,
                                               const std::optional<ProgressScanContext>& progressContext,
                                               const std::optional<TranscriptOriginContext>& originContext) {
    ScanResult result;
    if (originContext) result.delta.originWindow = TranscriptOriginWindow{originContext->epoch, originContext->baseOffset, {}};
    std::optional<std::string> turnID = std::move(initialCodexTurnID);
    if (turnID && turnID->empty()) turnID.reset();
    PermissionScan permission = PermissionScan::from(initialPermissionCarry);

    std::size_t lineStart = 0;
    std::size_t afterLastNewline = 0;
    while (lineStart < block.size()) {
        const void* found = std::memchr(block.data() + lineStart, '\n', block.size() - lineStart);
        if (!found) break;
        const std::size_t newline = static_cast<std::size_t>(static_cast<const char*>(found) - block.data());
        if (newline > lineStart) {
            // In the block "a\n\nbc", line "a" is applied with end 2, the empty line is skipped,
            // and "bc" from position 3 becomes the trailing fragment.
            apply(block.substr(lineStart, newline - lineStart), result.delta, turnID, permission, progressContext,
                  originContext, newline + 1);
        }
        lineStart = newline + 1;
        afterLastNewline = lineStart;
    }

    result.delta.codexPermissionAsk = permission.signal();
    if (result.delta.codexPermissionAsk) {
        result.delta.codexPermissionAskState = CodexPermissionAskState{permission.standing, permission.answered};
    }
    if (originContext && result.delta.originWindow) {
        result.delta.originWindow->end = originContext->baseOffset + afterLastNewline;
    }
    const std::string_view trailing = block.substr(afterLastNewline);
    // Copied rather than viewed, because the folds replace the very buffer that block points into.
    result.trailingFragment.assign(trailing.begin(), trailing.end());
    result.finalCodexTurnID = std::move(turnID);
    result.finalPermissionCarry = permission.carry();
    return result;
}

JSONLTailer::FoldResult JSONLTailer::foldAppended(std::string_view appended, Bytes& fragment,
                                                  std::optional<std::string>& codexTurnID,
                                                  const std::optional<ProgressScanContext>& progressContext,
                                                  const std::optional<TranscriptOriginContext>& originContext) {
    FoldResult fold;
    if (appended.empty()) return fold;
    const bool hasNewline = std::memchr(appended.data(), '\n', appended.size()) != nullptr;
    // Joined before looking for lines, so a record split across two reads is scanned whole once
    // its newline arrives.
    fragment.insert(fragment.end(), appended.begin(), appended.end());
    if (!hasNewline) {
        fold.bytesCopied = appended.size();
        fold.bytesScanned = appended.size();
        return fold;
    }
    const std::size_t scannedLength = fragment.size();
    // This path starts without standing asks and strips the permission results below; foldCodex is
    // the one that carries and reports them.
    ScanResult scan = scanLines(asStringView(fragment), codexTurnID, CodexPermissionAskCarry{}, progressContext, originContext);
    codexTurnID = std::move(scan.finalCodexTurnID);
    fragment = std::move(scan.trailingFragment);
    scan.delta.codexPermissionAsk.reset();
    scan.delta.codexPermissionAskState.reset();
    if (!scan.delta.isEmpty()) fold.delta = std::move(scan.delta);
    // With 10 bytes waiting, 30 appended and 5 left over, this gives 35 copied and 70 scanned, as
    // the appended bytes are also searched for a newline.
    fold.bytesCopied = appended.size() + fragment.size();
    fold.bytesScanned = appended.size() + scannedLength;
    return fold;
}

} // namespace torvel
