#pragma once

#include "Torvel/Approvals/AskCardStore.h"
#include "Torvel/Approvals/QuestionCardState.h"
#include "Torvel/Jump/QuestionJumpDestination.h"
#include "Torvel/Persistence/PromptDraft.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <memory>
#include <optional>
#include <string>

namespace torvel {

class AppState;

// What the question card reads of the store and the answers, drafts and focus it hands it; the
// card's answer actions may outlive the store, so they check `alive()`. `onChange` follows the
// question queue, the surface, the cards, the preview question and the Codex CLI questions.
class QuestionCardStore : public AskCardStore {
public:
    // The store's own view; the store defines it.
    static std::shared_ptr<QuestionCardStore> of(AppState& store);

    // ----- what the card shows
    // The session the island's question card names (empty when it names none); none while the
    // island shows no question card.
    virtual std::optional<std::string> questionCardSession() const = 0;
    virtual std::optional<QuestionRequest> visibleQuestion(const std::string& sessionId) const = 0;
    virtual const std::optional<QuestionPayload>& previewQuestionPayload() const = 0;
    virtual int questionQueueLength() const = 0;
    virtual std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& sessionId) const = 0;
    // Where a Codex CLI question stands with the controller that answers it; all false without one.
    struct CodexCLIAnswerState {
        bool interactive = false;
        bool submitting = false;
        bool deliveryUncertain = false;
    };
    virtual CodexCLIAnswerState codexCLIAnswerState(const std::string& promptId) const = 0;
    // The prompt's answer was given but could not be handed to the agent.
    virtual bool answerUndelivered(const std::string& promptId) const = 0;
    // The two Codex hints under the question: answered in the desktop app, or Codex goes on meanwhile.
    virtual bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const = 0;
    virtual bool codexQuestionOffersBackgroundNote(const std::string& promptId) const = 0;

    // ----- the answers, drafts and focus of a prompt
    virtual std::optional<PromptDraft> draft(const std::string& promptId) const = 0;
    virtual void saveDraft(const PromptDraft& draft, const std::string& promptId) = 0;
    virtual void answerQuestion(const std::string& answer, const std::string& promptId) = 0;
    virtual void answerQuestionMulti(const QuestionCardState::Answers& answers, const std::string& promptId) = 0;
    virtual void skipQuestion(const std::string& promptId) = 0;
    virtual void dismissQuestionPrompt(const std::string& promptId) = 0;
    virtual void markPromptEngaged(const std::string& promptId) = 0;
    virtual std::optional<std::string> engagedPromptId() const = 0;
    virtual void setEngagedPromptId(std::optional<std::string> promptId) = 0;
};

} // namespace torvel
