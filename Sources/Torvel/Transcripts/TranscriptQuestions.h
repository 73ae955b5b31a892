/*
 * Keeps the questions on a card in step with what Codex and Cursor transcripts say. Callers hand
 * in a card that is changed in place, and the returned application tells them whether the change
 * took effect and, for a raise, whether the ask is fresh. The static methods work from their
 * arguments alone, while those for app asks also read and write the host's list under the session
 * id. What the tail readers find is meant to go back through the apply methods.
 */
#pragma once

#include "Torvel/Codex/CodexAppAsk.h"
#include "Torvel/Transcripts/CodexQuestionApplication.h"
#include "TorvelCore/Codex/CodexAsyncQuestionSignal.h"
#include "TorvelCore/Codex/CodexPermissionAskSignal.h"
#include "TorvelCore/Codex/CodexPermissionAskState.h"
#include "TorvelCore/Codex/CodexPermissionKind.h"
#include "TorvelCore/Codex/CodexQuestionLifecycleEvent.h"
#include "TorvelCore/Codex/CodexQuestionSignal.h"
#include "TorvelCore/Transcripts/ConversationTurnStatus.h"
#include "TorvelCore/Transcripts/CursorQuestionSignal.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

struct SessionSnapshot;
struct StatusEngine;
class TranscriptQuestionsHost;

// The questions and permission asks transcripts raise and lower on their cards.
class TranscriptQuestions {
public:
    // Held by reference, so the host must outlive this object.
    explicit TranscriptQuestions(TranscriptQuestionsHost& host) : host(host) {}

    // What still stands after the end of a rollout has been replayed; both members may be empty.
    struct CodexTailQuestionFacts {
        std::optional<CodexQuestionLifecycleEvent> blockingQuestion;  // a pending event
        std::vector<CodexAsyncQuestionSignal> openAsyncQuestions;     // asked, oldest first
    };

    static CodexQuestionApplication applyCodexQuestionSignal(const CodexQuestionSignal& signal, SessionSnapshot& card,
                                                             const std::string& sessionId,
                                                             const std::optional<std::string>& transcriptPath,
                                                             const StatusEngine& engine);
    // Not static, since the rollout's originator and the open asks come from the host.
    CodexQuestionApplication applyCodexAsyncQuestionSignal(const CodexAsyncQuestionSignal& signal, SessionSnapshot& card,
                                                           const std::string& sessionId,
                                                           const std::optional<std::string>& transcriptPath);
    // A given state takes the place of the signal, which is then not read.
    CodexQuestionApplication applyCodexPermissionAskSignal(const CodexPermissionAskSignal& signal,
                                                           const std::optional<CodexPermissionAskState>& state,
                                                           SessionSnapshot& card, const std::string& sessionId,
                                                           const std::optional<std::string>& transcriptPath);
    // For use after a card's prompts or app asks have changed; it changes the header only, not the
    // prompts or the list.
    void syncCodexAppAskHeader(SessionSnapshot& card, const std::string& sessionId);
    static std::string codexPermissionAskLine(const std::vector<CodexPermissionKind>& kinds);
    // None means that the tail could not be read or was empty, which differs from facts that show
    // nothing open.
    static std::optional<CodexTailQuestionFacts> latestCodexTailQuestionFacts(const std::string& path);
    // The flag in the pair tells whether the turn end was an interrupt.
    static std::optional<std::pair<ConversationTurnStatus, bool>> latestCodexTurnEnd(const std::string& path);
    static CodexQuestionApplication applyCursorQuestionSignal(const CursorQuestionSignal& signal, SessionSnapshot& card,
                                                              const std::string& sessionId,
                                                              const std::optional<std::string>& transcriptPath,
                                                              const StatusEngine& engine);
    static std::optional<CursorQuestionSignal> latestCursorTailQuestion(const std::string& path);
    // No set means all asks of the channel; an empty set means none of them.
    CodexQuestionApplication lowerCodexAppAsks(CodexAppAsk::Channel channel,
                                               const std::optional<std::set<std::string>>& named, bool humanAnswered,
                                               SessionSnapshot& card, const std::string& sessionId);

private:
    TranscriptQuestionsHost& host;

    // Asked before a raise only; lowering has looser conditions.
    static bool passesCodexRolloutGuard(const SessionSnapshot& card, const std::optional<std::string>& transcriptPath);
    CodexQuestionApplication raiseCodexAppAsk(const CodexAppAsk& ask, SessionSnapshot& card, const std::string& sessionId,
                                              const std::optional<std::string>& transcriptPath);
};

} // namespace torvel
