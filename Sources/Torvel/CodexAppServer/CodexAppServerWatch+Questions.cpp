/*
 * Carries a question from the app-server into the host's queue and its answer back to the client.
 * A request opens a prompt on the card and queues a question holding an answer closure, which
 * `deliverAnswer` runs. If the write fails, the question returns to the queue and its prompt id
 * goes into `undelivered`. A resolved notification, or the stopping of the client, withdraws
 * questions and resolves their prompts. The prompt id, built from card id and request id, ties
 * these steps together.
 */
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"

#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"
#include "Torvel/CodexAppServer/CodexAppServerQuestion.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <algorithm>

namespace torvel {

namespace {

std::optional<std::string> text(const AnyCodableLike::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : found->second.asString();
}

} // namespace

// All checks on the params come before the first change to the host, so a request without a thread
// id or usable items leaves no card or prompt behind. After that the order is card, prompt, draft,
// queue.
void CodexAppServerWatch::applyCodexRequestUserInput(const AnyCodableLike::Object& params,
                                                     const CodexRequestID& requestId) {
    const std::optional<std::string> threadId = text(params, "threadId");
    if (!threadId) return;
    const std::string sessionId = cardIdForThread(*threadId);
    const auto questions = params.find("questions");
    if (questions == params.end() || !questions->second.asArray() || questions->second.asArray()->empty()) return;
    std::vector<AskUserQuestionItem> items = CodexAppServerQuestion::items(*questions->second.asArray());
    if (items.empty()) return;

    const TimePoint now = host.now();
    // The request may name a thread that has no card yet. One is made here so that the prompt
    // opened below has a card to belong to.
    if (!card(sessionId)) {
        SessionSnapshot minted(now, TorvelClock::system());
        minted.source = "codex";
        minted.termBundleId = std::string(CodexAppServerExecutable::desktopAppBundleId);
        minted.providerSessionId = threadId;
        host.storeSession(sessionId, std::move(minted));
        host.settleArchiveUndoIfStale();
    }

    // The resolved notification rebuilds this id from the same card id and request id to find the
    // question again, so both places must use the same function and inputs.
    const std::string promptId = CodexAppServerQuestion::codexAppServerQuestionPromptId(sessionId, requestId);
    host.promptInput(StatusInput::promptOpened(OpenPrompt{promptId, PromptKind::question, PromptOrigin::socket, now}),
                     sessionId);
    // The legacy id depends only on kind and card, not on the request. If it stayed open beside
    // the new prompt, one question would count as two.
    const std::string legacy = SessionSnapshot::legacyPromptId(PromptKind::question, sessionId);
    if (const SessionSnapshot* asked = card(sessionId)) {
        const bool legacyOpen = std::any_of(asked->openPrompts.begin(), asked->openPrompts.end(),
                                            [&](const OpenPrompt& prompt) { return prompt.id == legacy; });
        if (legacyOpen) host.promptInput(StatusInput::promptResolved(legacy), sessionId);
    }
    // Looked up again because the prompt inputs above may have changed the stored card; an older
    // copy would write their changes away.
    if (const SessionSnapshot* asked = card(sessionId)) {
        SessionSnapshot touched = *asked;
        touched.lastActivity = now;
        host.storeSession(sessionId, std::move(touched));
    }

    // The closure waits in the host's queue for as long as the question does, so a strong pointer
    // would keep a stopped client alive. If the client is gone by then, the answer counts as not
    // written.
    const std::weak_ptr<CodexAppServerClient> weakClient = client;
    const std::weak_ptr<bool> alive = life;
    QuestionResolution::CodexAppServerAnswer answer =
        [this, alive, weakClient, requestId](std::optional<QuestionResolution::Answers> answers) {
            const std::shared_ptr<CodexAppServerClient> held = weakClient.lock();
            // `sendResponse` gives a value that tests true on failure, hence the negation.
            const bool written =
                held && !held->sendResponse(requestId, CodexAppServerQuestion::codexRequestUserInputResult(answers));
            const std::shared_ptr<bool> watching = alive.lock();
            // `this` may be gone when the closure runs, so a member is touched only after `life`
            // has been checked.
            if (!written && watching && *watching) lastAnswerFailed = true;
        };

    const HookEvent event = CodexAppServerQuestion::makeCodexAppServerQuestionEvent(sessionId);
    std::vector<std::string> texts;
    // One secret item makes the whole draft secret: with items plain, secret, plain the flag ends
    // up true.
    bool anySecret = false;
    for (const AskUserQuestionItem& item : items) {
        texts.push_back(item.payload.question);
        anySecret = anySecret || item.payload.isSecret;
    }
    host.bindQuestionDraft(promptId, sessionId, event, texts, anySecret);

    // Taken out before the queue call moves the whole list into the question's state.
    QuestionPayload first = items.front().payload;
    const std::size_t queued = host.queueQuestion(QuestionRequest{event, std::move(first),
                                                                  QuestionResolution::codexAppServer(std::move(answer)),
                                                                  promptId, false, AskUserQuestionState{std::move(items)}});
    // A question joining others waits its turn without a sound.
    if (queued == 1) {
        host.presentFirstQuestion(sessionId, promptId);
        host.playSound("PermissionRequest");
    }
    host.refreshDerivedState(now);
}

bool CodexAppServerWatch::deliverAnswer(const QuestionRequest& question,
                                        const std::optional<QuestionResolution::Answers>& answers) {
    // Cleared first so that the result speaks of this question alone. The closure reports through
    // this member, which works only because it has run by the time the flag is read back.
    lastAnswerFailed = false;
    question.resolveCodexAppServer(answers);
    const bool failed = std::exchange(lastAnswerFailed, false);
    // An abandoned question needs nothing to arrive; an answer that did not leave keeps its card.
    if (!failed || !answers) return true;
    // Recorded before the question is queued again, so `answerUndelivered` is already true when
    // the host looks at it.
    undelivered.insert(question.promptId);
    host.requeueQuestion(question);
    host.questionDeliveryChanged();
    return false;
}

// With a decodable request id only that one question is withdrawn. Without one, `matching` stays
// empty and all the app-server questions of the thread's card go; questions of other cards stay in
// either case.
void CodexAppServerWatch::applyCodexServerRequestResolvedNotification(const AnyCodableLike::Object& params) {
    const std::optional<std::string> threadId = text(params, "threadId");
    if (!threadId) return;
    const std::string sessionId = cardIdForThread(*threadId);
    std::optional<std::string> matching;
    if (const auto requestId = params.find("requestId"); requestId != params.end()) {
        if (const std::optional<CodexRequestID> id = CodexRequestID::decode(&requestId->second)) {
            matching = CodexAppServerQuestion::codexAppServerQuestionPromptId(sessionId, *id);
        }
    }
    const std::vector<std::string> removed = host.withdrawQuestions([&](const QuestionRequest& question) {
        return question.isCodexAppServer() && question.event.sessionId == sessionId &&
               (!matching || question.promptId == *matching);
    });
    resolveWithdrawn(removed, sessionId);
}

// Expects questions already taken out of the host's queue and finishes the rest: prompts, next
// question, derived state. An empty list returns early and causes no refresh.
void CodexAppServerWatch::resolveWithdrawn(const std::vector<std::string>& promptIds, const std::string& sessionId) {
    if (promptIds.empty()) return;
    bool deliveryChanged = false;
    for (const std::string& promptId : promptIds) {
        // The erase stands on the left of `||` so that it runs for each id. The other way round, a
        // first hit would skip the remaining erases.
        deliveryChanged = undelivered.erase(promptId) > 0 || deliveryChanged;
        host.promptInput(StatusInput::promptResolved(promptId), sessionId);
    }
    host.showNextPending();
    host.refreshDerivedState(host.now());
    if (deliveryChanged) host.questionDeliveryChanged();
}

void CodexAppServerWatch::withdrawUndeliveredQuestions() {
    if (undelivered.empty()) return;
    // The ids are grouped by card before the withdrawal, because afterwards the queue no longer
    // tells which card each belonged to.
    std::map<std::string, std::vector<std::string>> bySession;
    for (const QuestionRequest& question : host.questions()) {
        if (question.isCodexAppServer() && undelivered.contains(question.promptId)) {
            bySession[question.event.sessionId.value_or("default")].push_back(question.promptId);
        }
    }
    host.withdrawQuestions([&](const QuestionRequest& question) {
        return question.isCodexAppServer() && undelivered.contains(question.promptId);
    });
    for (const auto& [sessionId, promptIds] : bySession) resolveWithdrawn(promptIds, sessionId);
    // `resolveWithdrawn` has erased the ids it was given. What remains had no queued question, and
    // is dropped here with its own signal.
    if (!undelivered.empty()) {
        undelivered.clear();
        host.questionDeliveryChanged();
    }
}

// A wait raised from the app's rollout on a card without a bundle id needs only the codex source.
// Other cards also need a pending app ask or native app mode. An unknown card gives false.
bool CodexAppServerWatch::codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const {
    const SessionSnapshot* waiting = card(sessionId);
    if (!waiting) return false;
    if (waiting->codexWaitRaisedFromAppRollout && !waiting->termBundleId) return waiting->source == "codex";
    return waiting->source == "codex" && (host.hasCodexAppAsks(sessionId) || waiting->isNativeAppMode());
}

} // namespace torvel
