#include "TorvelCore/Codex/CodexQuestion.h"

namespace torvel {

std::optional<std::string> CodexQuestion::displayText() const {
    if (header && !header->empty()) return header;
    if (!question.empty()) return question;
    return std::nullopt;
}

} // namespace torvel
