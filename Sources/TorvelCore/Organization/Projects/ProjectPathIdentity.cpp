/*
 * Stores host, volume and path as text and reads them back, requiring all three. Saved roots,
 * associations and identity reads embed this object, so a refusal here refuses the record around
 * it as well.
 */
#include "TorvelCore/Organization/Projects/ProjectPathIdentity.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view hostKey = "host";
constexpr std::string_view volumeKey = "volume";
constexpr std::string_view pathKey = "path";
} // namespace

JSON ProjectPathIdentity::toJSON() const {
    JSON json = JSON::object();
    json[hostKey] = host;
    json[volumeKey] = volume;
    json[pathKey] = path;
    return json;
}

std::optional<ProjectPathIdentity> ProjectPathIdentity::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProjectPathIdentity identity;
    identity.host = reader.requiredString(hostKey);
    identity.volume = reader.requiredString(volumeKey);
    identity.path = reader.requiredString(pathKey);
    // The reader remembers a failure, so one check covers the three reads above.
    if (!reader.ok()) return std::nullopt;
    return identity;
}

} // namespace torvel
