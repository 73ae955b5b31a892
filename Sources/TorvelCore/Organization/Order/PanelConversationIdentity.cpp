#include "TorvelCore/Organization/Order/PanelConversationIdentity.h"

#include "TorvelCore/Organization/Document/OrganizationJSON.h"
#include "TorvelCore/Support/Base64.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace torvel {

namespace {

// The organisation's JSON text of an array of texts when every byte is printable ASCII other than
// the quote and the backslash (each written as itself, "/" as "\/"): the text the general writer
// makes of them, without building the array. Nothing for any other text.
std::optional<std::string> plainTextArray(std::initializer_list<std::string_view> parts) {
    // Room for every byte escaped, cut to what was written: a byte at a time costs a call each.
    std::size_t room = 2;
    for (const std::string_view part : parts) room += 2 * part.size() + 3;
    std::string text(room, '\0');
    char* at = text.data();
    *at++ = '[';
    bool first = true;
    for (const std::string_view part : parts) {
        if (!std::exchange(first, false)) *at++ = ',';
        *at++ = '"';
        for (const char c : part) {
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return std::nullopt;
            if (c == '/') *at++ = '\\';
            *at++ = c;
        }
        *at++ = '"';
    }
    *at++ = ']';
    text.resize(static_cast<std::size_t>(at - text.data()));
    return text;
}

} // namespace

std::string PanelConversationIdentity::storageKey() const {
    // Every list rebuild and derived refresh asks the key of every card, and building the JSON
    // text costs a hundred times the lookup: the keys a thread made lately are kept.
    constexpr std::size_t keptKeys = 4096;
    thread_local std::unordered_map<std::string, std::string> made;
    const std::string_view scopeText = ConversationIdentityScopes::rawValue(scope);
    // Each part behind its length, so that no two identities share one lookup text.
    std::string parts;
    parts.reserve(provider.size() + host.size() + scopeText.size() + identifier.size() + 16);
    for (const std::string_view part :
         {std::string_view(provider), std::string_view(host), scopeText, std::string_view(identifier)}) {
        parts.append(std::to_string(part.size())).push_back(':');
        parts.append(part);
    }
    if (const auto found = made.find(parts); found != made.end()) return found->second;
    std::optional<std::string> text = plainTextArray({provider, host, scopeText, identifier});
    if (!text) text = OrganizationJSON::text(JSON::array({provider, host, std::string(scopeText), identifier}));
    std::string key = "conversation:v1:" + Base64::encoded(bytesOf(*text));
    if (made.size() >= keptKeys) made.clear();
    made.emplace(std::move(parts), key);
    return key;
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
