#pragma once

#include <optional>
#include <string>

namespace torvel {

// One answer choice of a Codex question, cleaned for display.
struct CodexQuestionOption {
    std::string label;
    std::optional<std::string> description;

    bool operator==(const CodexQuestionOption&) const = default;
};

} // namespace torvel
