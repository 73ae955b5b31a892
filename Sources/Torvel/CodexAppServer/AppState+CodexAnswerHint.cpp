#include "Torvel/Store/AppState.h"

#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/StoreServices.h"

#include <algorithm>

namespace torvel {

bool AppState::codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const {
    return codexAppServer().codexWaitIsAnsweredInChatGPT(sessionId);
}

bool AppState::codexQuestionOffersBackgroundNote(const std::string& promptId) const {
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
