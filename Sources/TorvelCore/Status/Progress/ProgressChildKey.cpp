/*
 * Stores the three texts that identify one life of a child. The ledger entry and fact records nest
 * this object under their own "key" member, so a change of format here reaches both.
 */
#include "TorvelCore/Status/Progress/ProgressChildKey.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view providerKey = "provider";
constexpr std::string_view childKey = "child";
constexpr std::string_view birthKey = "birth";
} // namespace

JSON ProgressChildKey::toJSON() const {
    JSON json = JSON::object();
    json[providerKey] = provider;
    json[childKey] = child;
    json[birthKey] = birth;
    return json;
}

std::optional<ProgressChildKey> ProgressChildKey::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProgressChildKey key;
    key.provider = reader.requiredString(providerKey);
    key.child = reader.requiredString(childKey);
    key.birth = reader.requiredString(birthKey);
    // One bad part rejects the whole key, so no partly filled identity gets out.
    if (!reader.ok()) return std::nullopt;
    return key;
}

} // namespace torvel
