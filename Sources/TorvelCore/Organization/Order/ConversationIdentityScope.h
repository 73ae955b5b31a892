#pragma once

#include <optional>
#include <string_view>

namespace torvel {

// Whether a conversation's identifier is the agent's own id or only the card's session id.
enum class ConversationIdentityScope { provider, card };

namespace ConversationIdentityScopes {

std::string_view rawValue(ConversationIdentityScope scope);
// Exactly "provider" or "card".
std::optional<ConversationIdentityScope> fromRaw(std::string_view raw);

} // namespace ConversationIdentityScopes

} // namespace torvel
