#include "TorvelCore/Organization/Order/PanelConversationIdentity.h"

#include "TorvelCore/Organization/Document/OrganizationJSON.h"
#include "TorvelCore/Support/Base64.h"

namespace torvel {

std::string PanelConversationIdentity::storageKey() const {
    const JSON identity = JSON::array({provider, host, std::string(ConversationIdentityScopes::rawValue(scope)), identifier});
    return "conversation:v1:" + Base64::encoded(bytesOf(OrganizationJSON::text(identity)));
}

JSON PanelConversationIdentity::toJSON() const {
    return JSON{{"provider", provider},
                {"host", host},
                {"identifier", identifier},
                {"scope", std::string(ConversationIdentityScopes::rawValue(scope))}};
}

std::optional<PanelConversationIdentity> PanelConversationIdentity::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    auto provider = JSONReading::string(json, "provider");
    auto host = JSONReading::string(json, "host");
    auto identifier = JSONReading::string(json, "identifier");
    const auto scopeText = JSONReading::string(json, "scope");
    if (!provider || !host || !identifier || !scopeText) return std::nullopt;
    const auto scope = ConversationIdentityScopes::fromRaw(*scopeText);
    if (!scope) return std::nullopt;
    return PanelConversationIdentity{std::move(*provider), std::move(*host), std::move(*identifier), *scope};
}

} // namespace torvel
