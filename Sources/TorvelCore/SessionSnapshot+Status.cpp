#include "SessionSnapshot.h"

#include <algorithm>

namespace torvel {

bool SessionSnapshot::holdsUnseenFailure() const { return failure.has_value() && !failureAcknowledged; }

std::optional<PromptKind> SessionSnapshot::displayedPromptKind() const {
    const auto holds = [this](PromptKind kind) {
        return std::any_of(openPrompts.begin(), openPrompts.end(),
                           [kind](const OpenPrompt& prompt) { return prompt.kind == kind; });
    };
    if (holds(PromptKind::permission)) return PromptKind::permission;
    if (holds(PromptKind::question)) return PromptKind::question;
    return std::nullopt;
}

} // namespace torvel
