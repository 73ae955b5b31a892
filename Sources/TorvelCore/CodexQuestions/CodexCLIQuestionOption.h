#pragma once

#include <string>

namespace torvel {

// One offered choice of a question, as the server sent it.
struct CodexCLIQuestionOption {
    std::string label;
    std::string description;

    bool operator==(const CodexCLIQuestionOption&) const = default;
};

} // namespace torvel
