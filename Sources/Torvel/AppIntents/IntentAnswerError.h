#pragma once

#include "Torvel/AppIntents/IntentJumpAnswer.h"
#include "Torvel/AppIntents/IntentStrings.h"

#include <optional>
#include <string>

namespace torvel {

// The one error the intents answer with: a finished sentence to show as it is, or "not ready"
// while the app is still starting.
struct IntentAnswerError {
    enum class Kind { message, notReady };
    Kind kind = Kind::message;
    std::string sentence;

    static IntentAnswerError message(std::string sentence) { return {Kind::message, std::move(sentence)}; }
    static IntentAnswerError notReady() { return {Kind::notReady, {}}; }

    // None when the jump went through.
    static std::optional<IntentAnswerError> from(const IntentJumpAnswer& answer, const IntentStrings& strings);
    // The sentence shown; "not ready" in the system's language at the moment it is asked for.
    std::string text() const;

    bool operator==(const IntentAnswerError&) const = default;
};

} // namespace torvel
