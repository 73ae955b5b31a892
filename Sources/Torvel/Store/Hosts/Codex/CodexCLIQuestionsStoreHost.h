/*
 * Declares the adapter by which the Codex CLI questions controller works on the store. The
 * overrides cover card state, the question queue and its presentation, then drafts, marks and the
 * sound, and last the transcript lookup and the jump. The host has no state beyond its reference
 * to the StoreCore.
 */
#pragma once

#include "Torvel/Codex/CodexCLIQuestionsHost.h"

namespace torvel {

class StoreCore;

// The store as the Codex CLI questions controller sees it. Main thread only.
class CodexCLIQuestionsStoreHost final : public CodexCLIQuestionsHost {
public:
    // The store isn't owned and must outlive the host.
    explicit CodexCLIQuestionsStoreHost(StoreCore& store) : store(store) {}

    const std::map<std::string, SessionSnapshot>& sessions() const override;
    void setCodexQuestionHeader(const std::string& sessionId, const std::optional<std::string>& header) override;
    bool codexAppOwnsCard(const std::string& sessionId) const override;
    void promptInput(const StatusInput& input, const std::string& sessionId) override;
    TimePoint now() const override;
    void refreshDerivedState() override;

    const std::vector<QuestionRequest>& questions() const override;
    // inPlaceOf is the prompt id of the question to replace, not a session id or a position in the
    // queue.
    void enqueueQuestion(QuestionRequest request, const std::optional<std::string>& inPlaceOf) override;
    void removeQuestions(const std::set<std::string>& promptIds) override;
    bool isQuestionDeferred(const std::string& promptId) const override;
    void deferQuestion(const std::string& promptId) override;
    // The prompt id comes first here and the session id second, the reverse of the method of the
    // same name in the Codex desktop-app host. Both are strings, so a mix-up compiles.
    void presentFirstQuestion(const std::string& promptId, const std::string& sessionId) override;
    void showNextPending() override;
    // Returned by value, so the answer doesn't follow later calls to markPromptEngaged.
    std::optional<std::string> engagedPromptId() const override;
    void markPromptEngaged(const std::string& promptId) override;
    bool isQuestionDismissed(const std::string& promptId) const override;
    void restoreQuestionPresentationDismissal(const std::string& promptId) override;

    void bindDraft(const std::string& promptId, const PromptDraftKey& key) override;
    void unbindDraft(const std::string& promptId) override;
    void discardDraft(const PromptDraftKey& key) override;
    void aliasNeedsYou(const std::string& newToken, const std::string& olderToken) override;
    void markStanding(const std::string& sessionId) override;
    void playQuestionSound() override;

    std::optional<CodexQuestionLifecycleEvent> tailBlockingQuestion(const std::string& path) const override;
    void jumpToSession(const std::string& sessionId) override;

private:
    StoreCore& store;
};

} // namespace torvel
