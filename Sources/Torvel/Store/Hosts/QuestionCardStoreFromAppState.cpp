#include "Torvel/Approvals/QuestionCardStore.h"

#include "Torvel/Store/AppState.h"

#include <QPointer>

namespace torvel {

namespace {

// The store as the question card sees it; gone with the store, which `alive()` tells.
class QuestionCardStoreFromAppState final : public QuestionCardStore {
public:
    explicit QuestionCardStoreFromAppState(AppState& store) : store(&store) {}

    bool alive() const override { return !store.isNull(); }
    void onChange(QObject* receiver, std::function<void()> changed) override {
        for (auto signal : {&AppState::questionQueueChanged, &AppState::surfaceChanged, &AppState::sessionsChanged,
                            &AppState::previewQuestionPayloadChanged}) {
            QObject::connect(store.data(), signal, receiver, changed);
        }
    }

    std::optional<std::string> questionCardSession() const override {
        if (store->surface().kind() != IslandSurface::Kind::questionCard) return std::nullopt;
        return store->surface().sessionId().value_or("");
    }
    std::optional<QuestionRequest> visibleQuestion(const std::string& sessionId) const override {
        return store->visibleQuestion(sessionId);
    }
    const std::optional<QuestionPayload>& previewQuestionPayload() const override {
        return store->previewQuestionPayload();
    }
    int questionQueueLength() const override { return store->questionQueueLength(); }
    const SessionSnapshot* card(const std::string& sessionId) const override {
        const auto found = store->sessionMap().find(sessionId);
        return found == store->sessionMap().end() ? nullptr : &found->second;
    }
    std::optional<std::string> questionBarName(const std::string& sessionId) const override {
        return store->questionBarName(sessionId);
    }
    std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& sessionId) const override {
        return store->questionJumpDestination(sessionId);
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
    void markPromptEngaged(const std::string& promptId) override { store->markPromptEngaged(promptId); }
    std::optional<std::string> engagedPromptId() const override { return store->engagedPromptId(); }
    void setEngagedPromptId(std::optional<std::string> promptId) override {
        store->setEngagedPromptId(std::move(promptId));
    }

    JumpOutcome jump(const JumpPresenter& presenter, const SessionSnapshot& session,
                     const std::string& sessionId) override {
        return presenter.jump(session, sessionId, *store);
    }
    std::shared_ptr<JumpStore> jumps() override { return JumpStore::of(*store); }

private:
    QPointer<AppState> store;
};

} // namespace

std::shared_ptr<QuestionCardStore> QuestionCardStore::of(AppState& store) {
    return std::make_shared<QuestionCardStoreFromAppState>(store);
}

} // namespace torvel
