/*
 * Turns the end of a jump into an optional error, and an error into its sentence. The sentences
 * from the string table are looked up while converting and keep that language; only "not ready" is
 * looked up when text() runs.
 */
#include "Torvel/AppIntents/IntentAnswerError.h"

namespace torvel {

std::optional<IntentAnswerError> IntentAnswerError::from(const IntentJumpAnswer& answer,
                                                         const IntentStrings& strings) {
    switch (answer.kind) {
    case IntentJumpAnswer::Kind::opened: return std::nullopt;
    case IntentJumpAnswer::Kind::ended: return message(strings["intents_session_ended"]);
    case IntentJumpAnswer::Kind::cannotOpen: return message(strings["intents_cannot_open"]);
    case IntentJumpAnswer::Kind::failed: return message(answer.sentence);
    }
    return std::nullopt;
}

std::string IntentAnswerError::text() const {
    if (kind == Kind::notReady) return IntentStrings::system()["intents_not_ready"];
    return sentence;
}

} // namespace torvel
