#include "Torvel/Store/StoreCore.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/CodexAppServer/CodexAppServerExecutable.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/StoreServices.h"

#include <algorithm>

namespace torvel {

void StoreCore::startCodexAppServerWatcher() {
    ObservationBatch batch(*this);
    codexAppServer().startCodexAppServerWatcher();
}

void StoreCore::disarmCodexAppServerWatcher(StatusRemovalReason reason) {
    ObservationBatch batch(*this);
    codexAppServer().disarmCodexAppServerWatcher(reason);
}

void StoreCore::removeCodexAppServerEnablementObserver() { codexAppServer().removeCodexAppServerEnablementObserver(); }

bool StoreCore::chatGPTAppQuitKeepsCard(const std::string& sessionId) const {
    return codexAppServer().chatGPTAppQuitKeepsCard(sessionId);
}

void StoreCore::restChatGPTAppCardPastItsQuit(const std::string& sessionId) {
    codexAppServer().restChatGPTAppCardPastItsQuit(sessionId);
}

std::vector<std::string> StoreCore::codexAppServerExecutableCandidates(const std::string& inBundle,
                                                                      const CodexAppFileManager& fileManager) {
    return CodexAppServerExecutable::codexAppServerExecutableCandidates(inBundle, fileManager);
}

bool StoreCore::codexAppOwnsCard(const SessionSnapshot& card) { return CodexAppServerWatch::codexAppOwnsCard(card); }

bool StoreCore::codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const {
    return codexAppServer().codexWaitIsAnsweredInChatGPT(sessionId);
}

bool StoreCore::codexQuestionOffersBackgroundNote(const std::string& promptId) const {
    if (!services().codexCLIQuestionsController) return false;
    const std::vector<QuestionRequest>& queue = questions();
    const auto question = std::find_if(queue.begin(), queue.end(),
                                       [&](const QuestionRequest& each) { return each.promptId == promptId; });
    if (question == queue.end() || !question->isCodexCLI()) return false;
    const CodexCLIQuestionsController& controller = *services().codexCLIQuestionsController;
    if (!controller.isInteractive(promptId) || controller.submittingPromptIDs().contains(promptId) ||
        controller.deliveryUncertainPromptIDs().contains(promptId)) {
        return false;
    }
    return !codexWaitIsAnsweredInChatGPT(question->event.sessionId.value_or("default"));
}

} // namespace torvel
