#pragma once

#include "TorvelCore/Codex/CodexQuestionLifecycleEvent.h"
#include "TorvelCore/Status/QuestionResolution.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Answers Codex command-line questions from the panel. The store holds one when the Codex
// integration made it, and forwards the question operations to it.
class CodexCLIQuestionsController {
public:
    virtual ~CodexCLIQuestionsController() = default;

    // Brings the questions the controller raises into the store's question queue.
    virtual void projectPendingQuestions() = 0;
    virtual void submit(const QuestionResolution::Answers& answers, const std::string& promptID) = 0;
    virtual void returnToCodex(const std::string& promptID) = 0;
    virtual void abandon(const std::string& promptID) = 0;

    // Whether the controller answers the session's command-line questions itself, so that the
    // store must not raise them from the rollout.
    virtual bool ownsSession(const std::string& sessionID) const = 0;
    // Keeps the controller's rollout questions in step with what a read of the session's rollout
    // found; `isBackfill` for a catch-up read at attach, `legacyCallID` the rollout's pending
    // blocking question.
    virtual void receiveRolloutEvents(const std::vector<CodexQuestionLifecycleEvent>& events,
                                      const std::string& sessionID, bool isBackfill,
                                      const std::optional<std::string>& legacyCallID) = 0;
};

} // namespace torvel
