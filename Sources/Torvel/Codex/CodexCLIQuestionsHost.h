#pragma once

#include "TorvelCore/Codex/CodexQuestionLifecycleEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "Torvel/Persistence/PromptDraftKey.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// What the Codex CLI questions controller needs of the store. Main thread only.
class CodexCLIQuestionsHost {
public:
    virtual ~CodexCLIQuestionsHost() = default;

    // ----- cards
    // By id, in ascending order.
    virtual const std::map<std::string, SessionSnapshot>& sessions() const = 0;
    virtual void setCodexQuestionHeader(const std::string& sessionId, const std::optional<std::string>& header) = 0;
    // A card the Codex desktop app shows, whose questions its own server answers.
    virtual bool codexAppOwnsCard(const std::string& sessionId) const = 0;
    virtual void promptInput(const StatusInput& input, const std::string& sessionId) = 0;
    virtual TimePoint now() const = 0;
    virtual void refreshDerivedState() = 0;

    // ----- the question queue
    virtual const std::vector<QuestionRequest>& questions() const = 0;
    // Takes the old prompt's place in the queue when it is queued, else joins the end.
    virtual void enqueueQuestion(QuestionRequest request, const std::optional<std::string>& inPlaceOf) = 0;
    // Every queued request with one of these prompt ids leaves; the deferred ids are pruned.
    virtual void removeQuestions(const std::set<std::string>& promptIds) = 0;
    virtual bool isQuestionDeferred(const std::string& promptId) const = 0;
    virtual void deferQuestion(const std::string& promptId) = 0;
    // The island opens the lone queued question of the card, as for a hook question.
    virtual void presentFirstQuestion(const std::string& promptId, const std::string& sessionId) = 0;
    virtual void showNextPending() = 0;
    virtual std::optional<std::string> engagedPromptId() const = 0;
    virtual void markPromptEngaged(const std::string& promptId) = 0;
    virtual bool isQuestionDismissed(const std::string& promptId) const = 0;
    virtual void restoreQuestionPresentationDismissal(const std::string& promptId) = 0;

    // ----- drafts, the needs-you ledger and the sound
    virtual void bindDraft(const std::string& promptId, const PromptDraftKey& key) = 0;
    virtual void unbindDraft(const std::string& promptId) = 0;
    virtual void discardDraft(const PromptDraftKey& key) = 0;
    virtual void aliasNeedsYou(const std::string& newToken, const std::string& olderToken) = 0;
    virtual void markStanding(const std::string& sessionId) = 0;
    virtual void playQuestionSound() = 0;

    // ----- outside
    // The pending blocking question at the tail of a Codex rollout, if any.
    virtual std::optional<CodexQuestionLifecycleEvent> tailBlockingQuestion(const std::string& path) const = 0;
    // Brings the session's terminal or app to the front.
    virtual void jumpToSession(const std::string& sessionId) = 0;
};

} // namespace torvel
