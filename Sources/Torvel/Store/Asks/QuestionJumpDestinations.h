#pragma once

#include "Torvel/Jump/QuestionJumpDestination.h"

#include <optional>
#include <string>

namespace torvel {

class QuestionJumpDestinationsHost;

// Where a question card offers to jump, and the island folding away after the jump.
class QuestionJumpDestinations {
public:
    explicit QuestionJumpDestinations(QuestionJumpDestinationsHost& host) : host(host) {}

    std::optional<QuestionJumpDestination> questionJumpDestination(const std::string& forSession) const;
    void collapseAskSurfaceAfterJump(const std::string& promptId);

private:
    QuestionJumpDestinationsHost& host;
};

} // namespace torvel
