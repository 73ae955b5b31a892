#pragma once

#include "TorvelCore/Codex/CodexQuestionOption.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One question inside a Codex question tool call.
struct CodexQuestion {
    std::optional<std::string> id;  // as the agent wrote it
    std::optional<std::string> header;
    std::string question;
    std::vector<CodexQuestionOption> options;

    bool operator==(const CodexQuestion&) const = default;

    // The header wins over the question text; none when both are empty.
    std::optional<std::string> displayText() const;
};

} // namespace torvel
