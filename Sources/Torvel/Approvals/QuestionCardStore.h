#pragma once

#include "Torvel/Approvals/QuestionCardState.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Jump/JumpStore.h"
#include "Torvel/Jump/QuestionJumpDestination.h"
#include "Torvel/Persistence/PromptDraft.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Session/QuestionPayload.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/QuestionRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace torvel {

class AppState;

// What the question card reads of the store and the answers, drafts and focus it hands it. The
// card's answer actions may outlive the store, so they check `alive()`. Main thread only.
class QuestionCardStore {
public:
    virtual ~QuestionCardStore() = default;

    // The store's own view; the store defines it.
    static std::shared_ptr<QuestionCardStore> of(AppState& store);

    virtual bool alive() const = 0;
    // Calls `changed` on every change of the question queue, the surface, the cards and the
    // preview question while `receiver` lives.
    virtual void onChange(QObject* receiver, std::function<void()> changed) = 0;

    // ----- what the card shows
    // The session the island's question card names (empty when it names none); none while the
    // island shows no question card.
    virtual std::optional<std::string> questionCardSession() const = 0;
    virtual std::optional<QuestionRequest> visibleQuestion(const std::string& sessionId) const = 0;
    virtual const std::optional<QuestionPayload>& previewQuestionPayload() const = 0;
    virtual int questionQueueLength() const = 0;
    // The card of the session, none when the store has none.
    virtual const SessionSnapshot* card(const std::string& sessionId) const = 0;
    // The remembered pane name of the session's terminal.
    virtual std::optional<std::string> questionBarName(const std::string& sessionId) const = 0;
    virtual std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& sessionId) const = 0;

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

    // ----- the jump
    virtual JumpOutcome jump(const JumpPresenter& presenter, const SessionSnapshot& session,
                             const std::string& sessionId) = 0;
    // The jumps as the fold after one sees them.
    virtual std::shared_ptr<JumpStore> jumps() = 0;
};

} // namespace torvel
