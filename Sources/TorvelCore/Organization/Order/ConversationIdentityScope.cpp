/*
 * Converts the scope to and from its text; the two functions must use the same words, or a written
 * scope would not read back.
 */
#include "TorvelCore/Organization/Order/ConversationIdentityScope.h"

namespace torvel::ConversationIdentityScopes {

std::string_view rawValue(ConversationIdentityScope scope) {
    return scope == ConversationIdentityScope::provider ? "provider" : "card";
}

std::optional<ConversationIdentityScope> fromRaw(std::string_view raw) {
    if (raw == "provider") return ConversationIdentityScope::provider;
    if (raw == "card") return ConversationIdentityScope::card;
    // Matching is exact, so "Card" or an empty text gives nothing.
    return std::nullopt;
}

} // namespace torvel::ConversationIdentityScopes
