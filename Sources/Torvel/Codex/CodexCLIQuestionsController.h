#pragma once

#include "TorvelCore/Status/QuestionResolution.h"

#include <string>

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
};

} // namespace torvel
