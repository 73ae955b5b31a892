/*
 * Turns question events from a Codex rollout into prompt and header changes on one session's card.
 * A batch enters through receiveRolloutEvents, which checks the card, projects the socket requests
 * already held and then hands the events in order to the pending, output or turn-ended handler.
 * rolloutPrompts, keyed by session and then call id, holds questions known from the rollout;
 * requestTable and projections hold those the socket delivered. A session's entry in
 * rolloutPrompts has to go with its last wait, since its mere presence counts as waiting.
 */
#include "Torvel/Codex/CodexCLIQuestionsController.h"

#include "Torvel/Codex/CodexCLIQuestionsHost.h"
#include "TorvelCore/Support/UUID.h"

namespace torvel {

namespace {

std::optional<std::string> firstQuestionText(const std::vector<CodexQuestion>& questions) {
    if (questions.empty()) return std::nullopt;
    return questions.front().displayText();
}

} // namespace

void CodexCLIQuestionsController::receiveRolloutEvents(const std::vector<CodexQuestionLifecycleEvent>& events,
                                                       const std::string& sessionID, bool isBackfill,
                                                       const std::optional<std::string>& legacyCallID) {
    if (!host) return;
    const auto card = host->sessions().find(sessionID);
    if (card == host->sessions().end() || card->second.source != "codex") return;
    const std::string threadID = threadOf(sessionID, card->second);
    const bool eligible = eligibleSession(threadID) == sessionID;
    // A card that is no longer the eligible one for its thread still gets its events if it was
    // managed before, so its open prompts can be closed.
    if (!eligible && !managedSessions.contains(sessionID)) return;
    const bool owns = isEnabled || ownsSession(sessionID);
    // Projecting first puts held socket requests into projections, where applyPending looks for
    // them; otherwise the same call could get a second prompt from the rollout.
    projectPendingQuestions();
    for (const CodexQuestionLifecycleEvent& event : events) {
        if (const auto* pending = std::get_if<CodexQuestionLifecycleEvent::Pending>(&event.value)) {
            applyPending(*pending, sessionID, threadID, eligible, owns, isBackfill, legacyCallID);
        } else if (const auto* output = std::get_if<CodexQuestionLifecycleEvent::Output>(&event.value)) {
            applyOutput(*output, sessionID, owns);
        } else if (const auto* ended = std::get_if<CodexQuestionLifecycleEvent::TurnEnded>(&event.value)) {
            applyTurnEnded(*ended, sessionID, owns);
        }
    }
}

void CodexCLIQuestionsController::applyPending(const CodexQuestionLifecycleEvent::Pending& pending,
                                               const std::string& sessionID, const std::string& threadID, bool eligible,
                                               bool owns, bool isBackfill, const std::optional<std::string>& legacyCallID) {
    const bool silent = isBackfill || (!isEnabled && !owns);
    observeQuestion(sessionID, pending.turnId, pending.callId, silent);
    if (isEnabled || owns) managedSessions.insert(sessionID);

    bool covered = false;
    for (const auto& [promptID, projected] : projections) {
        if (projected != sessionID) continue;
        // at() needs a request for each projected prompt; acceptQuestion and retire drop the two
        // entries together.
        const CodexCLIRequestIdentity& identity = requestTable.at(promptID).identity;
        // An event without a turn id matches on the call id alone. A request for call c1 in turn
        // t1 covers a pending c1 with no turn, but not c1 in turn t2.
        covered = covered || (identity.itemID == pending.callId && (!pending.turnId || identity.turnID == *pending.turnId));
    }
    // operator[] creates the session's entry even when no wait is added, which is why an empty one
    // is erased below.
    std::map<std::string, RolloutWait>& waits = rolloutPrompts[sessionID];
    covered = covered || waits.contains(pending.callId);

    if (!covered) {
        const std::string legacy = SessionSnapshot::legacyPromptId(PromptKind::question, sessionID);
        const SessionSnapshot* card = &host->sessions().at(sessionID);
        bool legacyOpen = false;
        for (const OpenPrompt& prompt : card->openPrompts) legacyOpen = legacyOpen || prompt.id == legacy;
        if (legacyCallID == pending.callId && legacyOpen) {
            // The store's own transcript prompt is already open: the wait continues it.
            waits[pending.callId] = RolloutWait{legacy, pending.turnId, firstQuestionText(pending.questions)};
        } else if (isEnabled || owns) {
            const std::string promptID = rolloutPromptPrefix + UUID::random().uuidString();
            waits[pending.callId] = RolloutWait{promptID, pending.turnId, firstQuestionText(pending.questions)};
            if (isBackfill) host->markStanding(sessionID);
            host->promptInput(StatusInput::promptOpened(OpenPrompt{promptID, PromptKind::question, PromptOrigin::socket,
                                                                   host->now()}),
                              sessionID);
            if (host->sessions().contains(sessionID)) {
                host->setCodexQuestionHeader(sessionID, firstQuestionText(pending.questions));
            }
        }
    }
    // A leftover empty entry would make clearHeaderWhenIdle take the session as still waiting and
    // keep its header.
    if (waits.empty()) rolloutPrompts.erase(sessionID);
    Q_EMIT questionsChanged();

    if (isEnabled && eligible && service) {
        const std::shared_ptr<CodexCLIQuestionService> keep = service;
        keep->observePendingQuestion(threadID, pending.callId);
    }
}

void CodexCLIQuestionsController::applyOutput(const CodexQuestionLifecycleEvent::Output& output,
                                              const std::string& sessionID, bool owns) {
    std::vector<std::string> matches;
    for (const auto& [promptID, projected] : projections) {
        if (projected == sessionID && requestTable.at(promptID).identity.itemID == output.callId) matches.push_back(promptID);
    }
    // A call can sit in both tables when the rollout named another turn than the socket request:
    // one match plus one wait makes 2, and the output then closes neither.
    const auto waits = rolloutPrompts.find(sessionID);
    const bool hasWait = waits != rolloutPrompts.end() && waits->second.contains(output.callId);
    // Two candidates for one output: better none than the wrong one.
    if (matches.size() + (hasWait ? 1 : 0) >= 2) return;

    std::optional<RolloutWait> removed;
    if (hasWait) {
        // The wait is dropped in either case, but its prompt is resolved with the host only when
        // the session is owned.
        if (owns) removed = waits->second.at(output.callId);
        waits->second.erase(output.callId);
        if (waits->second.empty()) rolloutPrompts.erase(waits);
    }
    bool wasResolved = false;
    // retire leaves the call id here when the socket closes a question before its output shows up
    // in the rollout. matches is then empty, and erase returning 1 is what still lets the human
    // answer through.
    if (const auto calls = resolvedCalls.find(sessionID); calls != resolvedCalls.end()) {
        wasResolved = calls->second.erase(output.callId) > 0;
        if (calls->second.empty()) resolvedCalls.erase(calls);
    }
    if (output.hasHumanAnswers && (wasResolved || !matches.empty() || removed)) {
        host->promptInput(StatusInput::humanAnswered(), sessionID);
    }
    for (const std::string& promptID : matches) retire(promptID, false);
    if (removed) host->promptInput(StatusInput::promptResolved(removed->promptID), sessionID);
    Q_EMIT questionsChanged();
    clearHeaderWhenIdle(sessionID, owns);
}

void CodexCLIQuestionsController::applyTurnEnded(const CodexQuestionLifecycleEvent::TurnEnded& ended,
                                                 const std::string& sessionID, bool owns) {
    if (ended.turnId) {
        // Prompt ids are collected first because retire erases from projections, which would
        // invalidate the loop.
        std::vector<std::string> ending;
        for (const auto& [promptID, projected] : projections) {
            if (projected == sessionID && requestTable.at(promptID).identity.turnID == *ended.turnId) ending.push_back(promptID);
        }
        for (const std::string& promptID : ending) retire(promptID, false);
    }
    std::vector<std::string> resolved;
    if (const auto waits = rolloutPrompts.find(sessionID); waits != rolloutPrompts.end()) {
        std::erase_if(waits->second, [&](const auto& entry) {
            const RolloutWait& wait = entry.second;
            // A wait without a turn ends with any turn; the others need the same id. With waits A
            // (no turn), B (t1) and C (t2), the end of t1 closes A and B, while an end without an
            // id closes A alone.
            const bool ends = !wait.turnID || (ended.turnId && wait.turnID == ended.turnId);
            if (ends) resolved.push_back(wait.promptID);
            return ends;
        });
        if (waits->second.empty()) rolloutPrompts.erase(waits);
    }
    if (owns) {
        for (const std::string& promptID : resolved) host->promptInput(StatusInput::promptResolved(promptID), sessionID);
    }
    Q_EMIT questionsChanged();
    clearHeaderWhenIdle(sessionID, owns);
}

void CodexCLIQuestionsController::clearHeaderWhenIdle(const std::string& sessionID, bool owns) {
    // Called after the tables are updated: a wait or a projected request still left on the card
    // keeps the header.
    if (!owns || rolloutPrompts.contains(sessionID)) return;
    for (const auto& [promptID, projected] : projections) {
        if (projected == sessionID) return;
    }
    host->setCodexQuestionHeader(sessionID, std::nullopt);
}

std::optional<std::string> CodexCLIQuestionsController::firstWaitHeader(const std::string& sessionID) const {
    const auto waits = rolloutPrompts.find(sessionID);
    // Ordered by call id, so the first is the one that sorts first.
    if (waits == rolloutPrompts.end() || waits->second.empty()) return std::nullopt;
    // The header may itself be null, and a later wait's text is not tried; retire then clears the
    // card's header.
    return waits->second.begin()->second.header;
}

} // namespace torvel
