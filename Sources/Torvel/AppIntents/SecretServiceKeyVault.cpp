/*
 * Stores one key as Base64 text through libsecret's blocking calls. Reading and writing share the
 * schema and the item attribute, so a write replaces the item a read would find.
 */
#include "Torvel/AppIntents/SecretServiceKeyVault.h"

#include "TorvelCore/Intents/IntentIdentity.h"
#include "TorvelCore/Support/Base64.h"

#include <libsecret/secret.h>

#include <string>

namespace torvel {

namespace {

// Changing the name or the attribute would leave an already stored key unfound. The unused
// attribute slots stay zeroed, which ends the list.
const SecretSchema& schema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "es.mirelund.skerrow.AppIntents";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"item", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return schema;
}

const std::string itemName(IntentIdentity::legacyDefaultsKey);

} // namespace

IntentKeyVault::Read SecretServiceKeyVault::read() {
    GError* error = nullptr;
    gchar* stored = secret_password_lookup_sync(&schema(), nullptr, &error, "item", itemName.c_str(), nullptr);
    // Three results are kept apart: an error gives a default `Read`, no item gives true with no
    // key, and undecodable text gives true with empty bytes.
    if (error) {
        g_error_free(error);
        return {};
    }
    if (!stored) return {true, std::nullopt};
    // Kept as Base64 text; text that does not decode is an item of no use, which a new key replaces.
    std::optional<Bytes> key = Base64::decoded(stored);
    secret_password_free(stored);
    return {true, key.value_or(Bytes())};
}

bool SecretServiceKeyVault::write(const Bytes& key) {
    GError* error = nullptr;
    const std::string text = Base64::encoded(key);
    const gboolean stored = secret_password_store_sync(&schema(), SECRET_COLLECTION_DEFAULT, "Skerrow intents key",
                                                       text.c_str(), nullptr, &error, "item", itemName.c_str(), nullptr);
    // The error is owned here and freed; the caller learns only that the write failed.
    if (error) g_error_free(error);
    return stored == TRUE;
}

} // namespace torvel
