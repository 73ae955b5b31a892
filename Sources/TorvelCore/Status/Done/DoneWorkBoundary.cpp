/*
 * Stores a work boundary as a JSON object and reads it back through one shared set of keys, which
 * therefore have to stay as they are for stored records to load.
 */
#include "TorvelCore/Status/Done/DoneWorkBoundary.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view workKey = "work";
constexpr std::string_view revisionKey = "revision";
constexpr std::string_view originEpochKey = "originEpoch";
constexpr std::string_view occurredAtKey = "occurredAt";
} // namespace

JSON DoneWorkBoundary::toJSON() const {
    JSON json = JSON::object();
    json[workKey] = work;
    json[revisionKey] = revision;
    json[originEpochKey] = originEpoch;
    // Without a time the key is left out rather than written as null; the read side takes it as
    // optional, so such a boundary still loads.
    if (occurredAt) json[occurredAtKey] = ISO8601::format(*occurredAt);
    return json;
}

std::optional<DoneWorkBoundary> DoneWorkBoundary::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    DoneWorkBoundary boundary;
    boundary.work = reader.requiredString(workKey);
    boundary.revision = reader.requiredUnsigned(revisionKey);
    boundary.originEpoch = reader.requiredString(originEpochKey);
    boundary.occurredAt = reader.optionalDate(occurredAtKey);
    if (!reader.ok()) return std::nullopt;
    return boundary;
}

} // namespace torvel
