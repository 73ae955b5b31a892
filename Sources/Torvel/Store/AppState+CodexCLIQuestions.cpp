/*
 * Creates the Codex CLI questions controller on first use, wires it to the store, and tells
 * whether a queued question can carry the background note. The store announces a change whenever
 * the controller's questions change. The note check reads the controller through services(), so it
 * answers false as long as no controller is registered there.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Codex/CodexCLIQuestionsHost.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/Store/Hosts/Codex/CodexCLIQuestionsStoreHost.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "TorvelCore/Support/PathString.h"

#include <algorithm>

namespace torvel {

std::unique_ptr<CodexCLIQuestionsHost> StoreCore::makeCodexCLIQuestionsHost() {
    return std::make_unique<CodexCLIQuestionsStoreHost>(*this);
}

CodexCLIQuestionsController& StoreCore::startCodexCLIQuestions() {
    // Creation and wiring happen once; a later call only reconciles enablement and returns the
    // same controller.
    if (!codexCLIQuestions) {
        codexCLIQuestions = std::make_unique<CodexCLIQuestionsController>(codexCLIQuestionsHost.get(),
                                                                          CodexCLIQuestionPreferences::shared());
        codexCLIQuestions->socketPath = PathString::appendingPathComponent(
            CodexPermissionRules::codexHome(), "app-server-control/app-server-control.sock");
        codexCLIQuestions->mainExecutor = &QtMainExecutor::shared();
        // This is a raw pointer; codexCLIQuestions keeps the ownership.
        services().codexCLIQuestionsController = codexCLIQuestions.get();
        QObject::connect(codexCLIQuestions.get(), &CodexCLIQuestionsController::questionsChanged, &context(),
                         [this] { announce(StoreChange::codexCLIQuestions); });
        // Announced after the socket path, executor and services() pointer are set, so whoever
        // reacts finds a wired controller.
        announce(StoreChange::codexCLIQuestionsStarted);
    }
    codexCLIQuestions->reconcileEnablement();
    return *codexCLIQuestions;
}

bool StoreCore::codexQuestionOffersBackgroundNote(const std::string& promptId) const {
    if (!services().codexCLIQuestionsController) return false;
    const std::vector<QuestionRequest>& queue = questions();
    const auto question = std::find_if(queue.begin(), queue.end(),
                                       [&](const QuestionRequest& each) { return each.promptId == promptId; });
    // An id that has left the queue, or belongs to another kind of question, gets no note.
    if (question == queue.end() || !question->isCodexCLI()) return false;
    const CodexCLIQuestionsController& controller = *services().codexCLIQuestionsController;
    if (!controller.isInteractive(promptId) || controller.submittingPromptIDs().contains(promptId) ||
        controller.deliveryUncertainPromptIDs().contains(promptId)) {
        return false;
    }
    return !codexAppServer().codexWaitIsAnsweredInChatGPT(question->event.sessionId.value_or("default"));
}

} // namespace torvel
