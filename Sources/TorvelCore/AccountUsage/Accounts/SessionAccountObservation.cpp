/*
 * Turns an account sighting into its saved JSON form and back, through one set of key names. A
 * record is restored whole or not at all.
 */
#include "TorvelCore/AccountUsage/Accounts/SessionAccountObservation.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
// Saving and loading share these names; changing one makes records saved under the old name fail
// to load, since all three are required.
constexpr std::string_view accountUuidKey = "accountUuid";
constexpr std::string_view storeKey = "store";
constexpr std::string_view observedAtKey = "observedAt";
} // namespace

JSON SessionAccountObservation::toJSON() const {
    JSON json = JSON::object();
    json[accountUuidKey] = accountUuid;
    json[storeKey] = store;
    json[observedAtKey] = ISO8601::format(observedAt);
    return json;
}

std::optional<SessionAccountObservation> SessionAccountObservation::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    SessionAccountObservation observation;
    observation.accountUuid = reader.requiredString(accountUuidKey);
    observation.store = reader.requiredString(storeKey);
    observation.observedAt = reader.requiredDate(observedAtKey);
    // One check after the three reads covers them all, so a partly filled observation never leaves
    // this function.
    if (!reader.ok()) return std::nullopt;
    return observation;
}

} // namespace torvel
