/*
 * Serves the Codex CLI questions controller from the store. A question enters the queue or takes
 * another's place in enqueueQuestion, may open its card in presentFirstQuestion, can be put off by
 * deferQuestion and leaves through removeQuestions. Several of the changing calls hold an
 * ObservationBatch until they return, so that their steps fall into one batch. Drafts, needs-you
 * marks, the transcript lookup and the jump to a session are passed on to the parts that own them.
 */
#include "Torvel/Store/Hosts/Codex/CodexCLIQuestionsStoreHost.h"

#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptQuestions.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

#include <algorithm>

namespace torvel {

const std::map<std::string, SessionSnapshot>& CodexCLIQuestionsStoreHost::sessions() const { return store.sessionMap(); }

void CodexCLIQuestionsStoreHost::setCodexQuestionHeader(const std::string& sessionId,
                                                        const std::optional<std::string>& header) {
    const auto card = store.sessionMap().find(sessionId);
    // An unknown card or an unchanged header ends the call before write access is asked for, so
    // repeating a header doesn't touch the card. Two empty headers count as equal, while an empty
    // one clears a header that is there.
    if (card == store.sessionMap().end() || card->second.codexQuestionHeader == header) return;
    if (SessionSnapshot* writable = store.writableSession(sessionId)) writable->codexQuestionHeader = header;
}

bool CodexCLIQuestionsStoreHost::codexAppOwnsCard(const std::string& sessionId) const {
    const auto card = store.sessionMap().find(sessionId);
    // An unknown session counts as not owned by the app. The test for end has to come first, as
    // the card is dereferenced after it.
    return card != store.sessionMap().end() && CodexAppServerWatch::codexAppOwnsCard(card->second);
}

void CodexCLIQuestionsStoreHost::promptInput(const StatusInput& input, const std::string& sessionId) {
    // Declared before the input is handed over, so the batch closes only once promptInput has
    // returned.
    StoreCore::ObservationBatch batch(store);
    store.promptInput(input, sessionId);
}

TimePoint CodexCLIQuestionsStoreHost::now() const { return store.now(); }

void CodexCLIQuestionsStoreHost::refreshDerivedState() { store.requestDerivedRefresh(); }

const std::vector<QuestionRequest>& CodexCLIQuestionsStoreHost::questions() const { return store.questions(); }

void CodexCLIQuestionsStoreHost::enqueueQuestion(QuestionRequest request, const std::optional<std::string>& inPlaceOf) {
    StoreCore::ObservationBatch batch(store);
    std::vector<QuestionRequest>& queue = store.questionQueue();
    // Without inPlaceOf, or when the question it names has already left the queue, old is end and
    // the request goes to the back. Otherwise it takes over the old place: d in place of b turns
    // a, b, c into a, d, c, so the question keeps its turn.
    const auto old = inPlaceOf ? std::find_if(queue.begin(), queue.end(),
                                              [&](const QuestionRequest& queued) { return queued.promptId == *inPlaceOf; })
                               : queue.end();
    if (old != queue.end()) {
        *old = std::move(request);
    } else {
        queue.push_back(std::move(request));
    }
    store.surfaceRules().pruneDeferredQuestions();
}

void CodexCLIQuestionsStoreHost::removeQuestions(const std::set<std::string>& promptIds) {
    StoreCore::ObservationBatch batch(store);
    // Looks through the read-only list first, so the writable queue isn't asked for when none of
    // the ids is queued. The pruning below runs either way.
    const bool queued = std::any_of(store.questions().begin(), store.questions().end(),
                                    [&](const QuestionRequest& question) { return promptIds.contains(question.promptId); });
    if (queued) {
        std::erase_if(store.questionQueue(),
                      [&](const QuestionRequest& question) { return promptIds.contains(question.promptId); });
    }
    store.surfaceRules().pruneDeferredQuestions();
}

bool CodexCLIQuestionsStoreHost::isQuestionDeferred(const std::string& promptId) const {
    return store.surfaceRules().deferredQuestionPromptIds().contains(promptId);
}

void CodexCLIQuestionsStoreHost::deferQuestion(const std::string& promptId) {
    store.surfaceRules().deferQuestion(promptId);
}

void CodexCLIQuestionsStoreHost::presentFirstQuestion(const std::string& promptId, const std::string& sessionId) {
    StoreCore::ObservationBatch batch(store);
    // The session's own gate feeds into questionMayOpen, which has the last word on the card. Both
    // are asked before the early return below.
    const bool gate = store.surfaceRules().shouldAutoOpenQuestionSurface(sessionId);
    const bool show = store.surfaceRules().questionMayOpen(promptId, gate);
    // When the surface may not open, neither the active session nor the card changes. When it may,
    // the session is made active first and the card follows only if show is true.
    if (!store.shownAsks().mayOpenSurface(store.surface())) return;
    store.setActiveSessionId(sessionId);
    if (show) store.surfaceRules().openPromptSurface(IslandSurface::questionCard(sessionId));
}

void CodexCLIQuestionsStoreHost::showNextPending() {
    StoreCore::ObservationBatch batch(store);
    store.pendingAsks().showNextPending();
}

std::optional<std::string> CodexCLIQuestionsStoreHost::engagedPromptId() const { return store.engagedPromptId(); }

void CodexCLIQuestionsStoreHost::markPromptEngaged(const std::string& promptId) { store.pendingAsks().markPromptEngaged(promptId); }

bool CodexCLIQuestionsStoreHost::isQuestionDismissed(const std::string& promptId) const {
    return store.dismissedQuestionPromptIds().contains(promptId);
}

void CodexCLIQuestionsStoreHost::restoreQuestionPresentationDismissal(const std::string& promptId) {
    // The restored thing is the dismissal, not the question: true marks the prompt as dismissed
    // again.
    store.driverQuestionDismissed(true, promptId);
}

void CodexCLIQuestionsStoreHost::bindDraft(const std::string& promptId, const PromptDraftKey& key) {
    store.promptDrafts().bind(promptId, key);
}

void CodexCLIQuestionsStoreHost::unbindDraft(const std::string& promptId) { store.promptDrafts().unbind(promptId); }

// Goes by the draft's key, while unbindDraft goes by the prompt id, so letting go of a prompt and
// discarding its draft are separate steps.
void CodexCLIQuestionsStoreHost::discardDraft(const PromptDraftKey& key) { store.promptDrafts().discard(key); }

void CodexCLIQuestionsStoreHost::aliasNeedsYou(const std::string& newToken, const std::string& olderToken) {
    // The newer token comes first. Both are plain strings, so swapping them would compile and tie
    // the alias the wrong way round.
    store.transcriptTailer().shortcutLedger.alias(newToken, olderToken);
}

void CodexCLIQuestionsStoreHost::markStanding(const std::string& sessionId) { store.transcriptTailer().shortcutLedger.markStanding(sessionId); }

void CodexCLIQuestionsStoreHost::playQuestionSound() {
    // A question uses the sound of the PermissionRequest event. The handler may be unset, and the
    // call is then silent.
    if (store.services().soundPlayer.handleEvent) store.services().soundPlayer.handleEvent("PermissionRequest");
}

std::optional<CodexQuestionLifecycleEvent> CodexCLIQuestionsStoreHost::tailBlockingQuestion(const std::string& path) const {
    const std::optional<TranscriptQuestions::CodexTailQuestionFacts> facts =
        TranscriptQuestions::latestCodexTailQuestionFacts(path);
    // No facts for this path gives an empty result; otherwise the blocking question is passed on
    // just as the facts hold it.
    if (!facts) return std::nullopt;
    return facts->blockingQuestion;
}

void CodexCLIQuestionsStoreHost::jumpToSession(const std::string& sessionId) {
    const auto card = store.sessionMap().find(sessionId);
    const JumpPresenter& presenter = JumpPresenter::app();
    // Without a card or a jump function the call does nothing.
    if (card == store.sessionMap().end() || !presenter.jump) return;
    // Copied, because the jump also gets the app state: a reference into the session map would
    // dangle if the card were removed while the jump runs.
    const SessionSnapshot session = card->second;
    presenter.jump(session, sessionId, store.appState());
}

} // namespace torvel
