/*
 * Presents the application state to the question card as the small interface the card is written
 * against. Reads go to the shown asks, the Codex controller and watch, the jump destinations and
 * the draft store, while answers, skips and dismissals go back through the state itself. The card
 * learns of changes through onChange and then reads again, as the adapter caches nothing here.
 */
#include "Torvel/Approvals/QuestionCardStore.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/CodexAppServer/CodexAppServerWatch.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/QuestionJumpDestinations.h"
#include "Torvel/Store/Hosts/AskCardStoreFromAppState.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

namespace {

// The store as the question card sees it.
class QuestionCardStoreFromAppState final : public AskCardStoreFromAppState<QuestionCardStore> {
public:
    using AskCardStoreFromAppState::AskCardStoreFromAppState;

    // One callback serves all five signals, so the receiver is not told which one fired and has to
    // read again whatever it shows. A getter added here that depends on other state needs its
    // signal in this list, or the card will not hear of the change.
    void onChange(QObject* receiver, std::function<void()> changed) override {
        follow(receiver, changed, {&AppState::questionQueueChanged, &AppState::surfaceChanged,
                                   &AppState::sessionsChanged, &AppState::previewQuestionPayloadChanged,
                                   &AppState::codexCLIQuestionsChanged});
    }

    // Nullopt means that the surface is not a question card. A question card without a session id
    // still yields a value, the fallback, so the caller can tell that the card is up.
    std::optional<std::string> questionCardSession() const override {
        if (store->surface().kind() != IslandSurface::Kind::questionCard) return std::nullopt;
        return store->surface().sessionId().value_or("");
    }
    std::optional<QuestionRequest> visibleQuestion(const std::string& sessionId) const override {
        return store->shownAsks().visibleQuestion(sessionId);
    }
    const std::optional<QuestionPayload>& previewQuestionPayload() const override {
        return store->previewQuestionPayload();
    }
    int questionQueueLength() const override { return store->questionQueueLength(); }
    std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& sessionId) const override {
        return store->questionJumpDestinations().questionJumpDestination(sessionId);
    }
    CodexCLIAnswerState codexCLIAnswerState(const std::string& promptId) const override {
        const CodexCLIQuestionsController* controller = store->services().codexCLIQuestionsController;
        // The controller is optional; without one each prompt gets the default answer state.
        if (!controller) return {};
        // The initializer is positional, so its order must match the fields of
        // CodexCLIAnswerState; three flags in the wrong order would still compile.
        return {controller->isInteractive(promptId), controller->submittingPromptIDs().contains(promptId),
                controller->deliveryUncertainPromptIDs().contains(promptId)};
    }

    bool answerUndelivered(const std::string& promptId) const override {
        return store->codexAppServer().answerUndelivered(promptId);
    }
    bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const override {
        return store->codexAppServer().codexWaitIsAnsweredInChatGPT(sessionId);
    }
    bool codexQuestionOffersBackgroundNote(const std::string& promptId) const override {
        return store->codexQuestionOffersBackgroundNote(promptId);
    }
    std::optional<PromptDraft> draft(const std::string& promptId) const override {
        return store->promptDrafts().draft(promptId);
    }
    void saveDraft(const PromptDraft& draft, const std::string& promptId) override {
        store->promptDrafts().save(draft, promptId);
    }
    void answerQuestion(const std::string& answer, const std::string& promptId) override {
        store->answerQuestion(answer, promptId);
    }
    void answerQuestionMulti(const QuestionCardState::Answers& answers, const std::string& promptId) override {
        store->answerQuestionMulti(answers, promptId);
    }
    void skipQuestion(const std::string& promptId) override { store->skipQuestion(promptId); }
    void dismissQuestionPrompt(const std::string& promptId) override { store->dismissQuestionPrompt(promptId); }
    void markPromptEngaged(const std::string& promptId) override { store->pendingAsks().markPromptEngaged(promptId); }
    std::optional<std::string> engagedPromptId() const override { return store->engagedPromptId(); }
    // Takes an optional, so the card can also clear the engaged prompt; the setter of the
    // pending-asks host takes a plain id and can only name one.
    void setEngagedPromptId(std::optional<std::string> promptId) override {
        store->setEngagedPromptId(std::move(promptId));
    }
};

} // namespace

// Each call makes a new adapter, so two callers share the AppState but not the adapter object.
std::shared_ptr<QuestionCardStore> QuestionCardStore::of(AppState& store) {
    return std::make_shared<QuestionCardStoreFromAppState>(store);
}

} // namespace torvel
