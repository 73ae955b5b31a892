/*
 * Carries a question prompt out of the app, either by sending its answers to the service or by
 * handing it back to Codex. A submitted prompt is marked at once and the service's outcome returns
 * through writeFinished, which keeps the card or demotes it. Handing back abandons the request,
 * removes its cards from the host and jumps to the session. Requests are matched by identity as
 * well as prompt id, since an id can come to stand for another request.
 */
#include "Torvel/Codex/CodexCLIQuestionsController.h"

#include "Torvel/Codex/CodexCLIQuestionsHost.h"

#include <QPointer>

namespace torvel {

void CodexCLIQuestionsController::submit(const QuestionResolution::Answers& answers, const std::string& promptID) {
    if (!isInteractive(promptID) || submitting.contains(promptID)) return;
    const auto request = requestTable.find(promptID);
    if (request == requestTable.end()) return;
    // Marked before the service is called, so a second submit of the same prompt is ignored.
    submitting.insert(promptID);
    Q_EMIT questionsChanged();
    if (!service) return;
    const CodexCLIRequestIdentity identity = request->second.identity;
    QPointer<CodexCLIQuestionsController> weak(this);
    // A local reference keeps the service alive through the call even if the member is replaced
    // meanwhile.
    const std::shared_ptr<CodexCLIQuestionService> keep = service;
    keep->submit(answers, identity, [weak, promptID, identity](CodexCLIWriteOutcome outcome) {
        if (weak) weak->writeFinished(promptID, identity, outcome);
    });
}

void CodexCLIQuestionsController::writeFinished(const std::string& promptID, const CodexCLIRequestIdentity& identity,
                                                CodexCLIWriteOutcome outcome) {
    const auto request = requestTable.find(promptID);
    // Retired or replaced meanwhile: the outcome belongs to nothing shown.
    if (request == requestTable.end() || request->second.identity != identity) return;
    if (outcome == CodexCLIWriteOutcome::written) {
        // The card stays, submitting, until the server resolves the request.
        written.insert(promptID);
        Q_EMIT questionsChanged();
        return;
    }
    // Any outcome other than written is treated as uncertain delivery, not as proof that nothing
    // was sent.
    deliveryUncertain.insert(promptID);
    demote(promptID);
}

void CodexCLIQuestionsController::abandon(const std::string& promptID) {
    const auto request = requestTable.find(promptID);
    if (request == requestTable.end()) return;
    if (service) {
        const std::shared_ptr<CodexCLIQuestionService> keep = service;
        keep->abandonPresentation(request->second.identity);
    }
    demote(promptID);
}

void CodexCLIQuestionsController::returnToCodex(const std::string& promptID) {
    std::string target = promptID;
    if (!requestTable.contains(promptID)) {
        // The caller may still hold the id of a replaced prompt. If "new" replaced "old", a call
        // with "old" finds "new" as its target, and both ids are removed below.
        const auto replaced = std::find_if(replacements.begin(), replacements.end(),
                                           [&](const auto& entry) { return entry.second.oldPromptID == promptID; });
        if (replaced == replacements.end()) return;
        target = replaced->first;
    }
    const auto replacement = replacements.find(target);
    std::optional<std::string> sessionID;
    if (const auto projected = projections.find(target); projected != projections.end()) {
        sessionID = projected->second;
    } else if (replacement != replacements.end()) {
        sessionID = replacement->second.sessionID;
    }
    // Without a known session nothing is abandoned or removed.
    if (!sessionID) return;
    std::set<std::string> leaving{promptID, target};
    if (replacement != replacements.end()) leaving.insert(replacement->second.oldPromptID);
    // The session and the ids to remove are copied out before this call, so changes it makes to
    // the tables do not matter afterwards.
    abandon(target);
    if (!host) return;
    // The cards go before the next pending one is shown, so that a leaving prompt is not still
    // among them.
    host->removeQuestions(leaving);
    host->showNextPending();
    // The callback takes precedence and is called without checking that the host still has the
    // session.
    if (jumpToSession) {
        jumpToSession(*sessionID);
    } else if (host->sessions().contains(*sessionID)) {
        host->jumpToSession(*sessionID);
    }
}

} // namespace torvel
