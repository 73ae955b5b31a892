#pragma once

#include "TorvelCore/Organization/Order/ConversationIdentityScope.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>

namespace torvel {

// The conversation a card shows, which names the card in the organisation across restarts and
// new session ids.
struct PanelConversationIdentity {
    std::string provider;
    std::string host;
    std::string identifier;
    ConversationIdentityScope scope = ConversationIdentityScope::card;

    // "conversation:v1:" and the Base64 text of the JSON array [provider, host, scope, identifier].
    // Keys are only ever compared whole; nothing parses one back.
    std::string storageKey() const;

    // {"host", "identifier", "provider", "scope"}, all required.
    JSON toJSON() const;
    static std::optional<PanelConversationIdentity> fromJSON(const JSON& json);

    bool operator==(const PanelConversationIdentity&) const = default;
};

} // namespace torvel
