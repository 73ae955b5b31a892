#pragma once

#include "Torvel/Jump/QuestionJumpDestination.h"
#include "Torvel/Store/StoreTopic.h"

#include <optional>
#include <string>

namespace torvel {

// The store's question jump destination (Store/Asks/AppState+QuestionJumpDestination.cpp): where
// a question card offers to jump, and the island folding away after the jump.
class AppStateQuestionJumpDestination : public StoreTopic<AppStateQuestionJumpDestination> {
public:
    std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& forSession) const;
    void collapseAskSurfaceAfterJump(const std::string& promptId);
};

} // namespace torvel
