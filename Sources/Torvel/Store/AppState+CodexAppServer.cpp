/*
 * Decides whether a Codex CLI question can carry the background note: it must still be queued and
 * interactive, with no submission under way or of uncertain delivery, and its wait must not be one
 * that is answered in ChatGPT.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/StoreServices.h"

#include <algorithm>

namespace torvel {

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
    // A question whose event has no session id is looked up under the id "default".
    return !codexAppServer().codexWaitIsAnsweredInChatGPT(question->event.sessionId.value_or("default"));
}

} // namespace torvel
