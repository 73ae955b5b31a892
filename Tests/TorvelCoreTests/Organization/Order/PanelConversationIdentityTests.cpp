/*
 * Covers the two written forms of a conversation identity: the storage key, a versioned prefix
 * followed by Base64 of a JSON array, and the JSON object with named fields that fromJSON reads
 * back. The key has to be byte-for-byte stable and distinct for distinct identities, so escaping
 * and field boundaries are checked exactly. Decoding is strict and gives no value when a field is
 * missing or the scope is unknown.
 */
#include "TorvelCore/Organization/Order/PanelConversationIdentity.h"
#include "TorvelCore/Support/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// The JSON text inside a key, for checking what the key encodes.
std::string identityText(const std::string& key) {
    const std::string prefix = "conversation:v1:";
    EXPECT_TRUE(key.starts_with(prefix)) << key;
    const auto bytes = Base64::decoded(key.substr(prefix.size()));
    return bytes ? std::string(asStringView(*bytes)) : std::string();
}

} // namespace

TEST(PanelConversationIdentity, encodesItsStorageKeyAsBase64OfTheIdentityArray) {
    using Scope = ConversationIdentityScope;
    // Fixes the complete key text. A change in escaping, field order or prefix would alter it, and
    // keys stored earlier would no longer match.
    EXPECT_EQ((PanelConversationIdentity{"codex", "local", "t1", Scope::provider}.storageKey()),
              "conversation:v1:WyJjb2RleCIsImxvY2FsIiwicHJvdmlkZXIiLCJ0MSJd");
    struct Case {
        PanelConversationIdentity identity;
        std::string json;
    };
    // The array order is source, host, scope, id. A slash is escaped, while accented letters and
    // the delete character stay as they are, and an invalid byte becomes the replacement
    // character. The literals are split after \xFF and \xBD because the "b" of "byte" would
    // otherwise be read as another hex digit.
    const std::vector<Case> cases{
        {{"", "", "", Scope::card}, R"(["","","card",""])"},
        {{"", "", "", Scope::provider}, R"(["","","provider",""])"},
        {{"claude", "remote:box/1", "a\"b", Scope::card}, R"(["claude","remote:box\/1","card","a\"b"])"},
        {{"gemini", "local", "caf\u00E9", Scope::provider}, "[\"gemini\",\"local\",\"provider\",\"caf\u00E9\"]"},
        {{"tab\there", "local", "back\\slash", Scope::card}, R"(["tab\there","local","card","back\\slash"])"},
        {{"del\x7F", "h", "bad\xFF" "byte", Scope::provider}, "[\"del\x7F\",\"h\",\"provider\",\"bad\xEF\xBF\xBD" "byte\"]"},
        {{"~ !#$%&'()*+,-.:;<=>?@[]^_`{|}", "local", "0-9 A-Z a-z", Scope::card},
         R"(["~ !#$%&'()*+,-.:;<=>?@[]^_`{|}","local","card","0-9 A-Z a-z"])"},
    };
    for (const Case& c : cases) {
        const std::string key = c.identity.storageKey();
        EXPECT_EQ(identityText(key), c.json);
        // The quotes of the JSON text are hidden by the Base64 step, so the key can stand inside a
        // quoted string unescaped.
        EXPECT_EQ(key.find('"'), std::string::npos);
        // Asked again, the kept key is the same.
        EXPECT_EQ(c.identity.storageKey(), key);
    }
    // Joined with colons, both pairs would read "a:1:b"; the array keeps the field boundary.
    EXPECT_NE((PanelConversationIdentity{"a:1", "b", "x", Scope::card}.storageKey()),
              (PanelConversationIdentity{"a", "1:b", "x", Scope::card}.storageKey()));
    // Joined without a separator, both would read "abc".
    EXPECT_NE((PanelConversationIdentity{"ab", "c", "x", Scope::card}.storageKey()),
              (PanelConversationIdentity{"a", "bc", "x", Scope::card}.storageKey()));
    // The same id as a card and as a provider conversation must not share stored data.
    EXPECT_NE((PanelConversationIdentity{"a", "b", "x", Scope::card}.storageKey()),
              (PanelConversationIdentity{"a", "b", "x", Scope::provider}.storageKey()));
}

TEST(PanelConversationIdentity, decodesOnlyCompleteIdentitiesWithAKnownScope) {
    const PanelConversationIdentity identity{"codex", "local", "t1", ConversationIdentityScope::provider};
    EXPECT_EQ(PanelConversationIdentity::fromJSON(identity.toJSON()), identity);
    // Starts from a valid object and spoils one field, so the scope alone can cause the rejection.
    JSON wrongScope = identity.toJSON();
    wrongScope["scope"] = "session";
    EXPECT_EQ(PanelConversationIdentity::fromJSON(wrongScope), std::nullopt);
    JSON missing = identity.toJSON();
    missing.erase("host");
    EXPECT_EQ(PanelConversationIdentity::fromJSON(missing), std::nullopt);
    // Matching is exact: neither another case nor an empty text falls back to a default scope.
    EXPECT_EQ(ConversationIdentityScopes::fromRaw("Card"), std::nullopt);
    EXPECT_EQ(ConversationIdentityScopes::fromRaw(""), std::nullopt);
    EXPECT_EQ(ConversationIdentityScopes::fromRaw("card"), ConversationIdentityScope::card);
}
