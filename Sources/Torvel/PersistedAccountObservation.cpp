/*
 * Writes an account observation as a flat JSON object and reads it back under the same three keys,
 * with the date as ISO 8601 text.
 */
#include "PersistedAccountObservation.h"

#include "Support/ISO8601.h"
#include "Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view accountUuidKey = "accountUuid";
constexpr std::string_view storeKey = "store";
constexpr std::string_view observedAtKey = "observedAt";
} // namespace

JSON PersistedAccountObservation::toJSON() const {
    JSON json = JSON::object();
    json[accountUuidKey] = accountUuid;
    json[storeKey] = store;
    json[observedAtKey] = ISO8601::format(observedAt);
    return json;
}

std::optional<PersistedAccountObservation> PersistedAccountObservation::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    PersistedAccountObservation observation;
    observation.accountUuid = reader.requiredString(accountUuidKey);
    observation.store = reader.requiredString(storeKey);
    observation.observedAt = reader.requiredDate(observedAtKey);
    // The reads above do not stop at a failure; the reader is asked once after the last, so a
    // partly filled observation is not returned.
    if (!reader.ok()) return std::nullopt;
    return observation;
}

} // namespace torvel
