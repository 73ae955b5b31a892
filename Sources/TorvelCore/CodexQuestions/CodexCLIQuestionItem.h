#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIQuestionOption.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One question of a request. No option list (the server sent none, or null) and an empty one are
// different questions.
struct CodexCLIQuestionItem {
    std::string id;   // never empty, unique within its request: the key of its answer
    std::string header;
    std::string question;
    std::optional<std::vector<CodexCLIQuestionOption>> options;
    bool isOther = false;
    bool isSecret = false;

    // The question on one line, at most 120 characters and "…"; nothing when nothing visible is left.
    std::optional<std::string> displayHeadline() const;

    bool operator==(const CodexCLIQuestionItem&) const = default;
};

} // namespace torvel
