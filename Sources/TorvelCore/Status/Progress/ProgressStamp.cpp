/*
 * Stores and restores a progress stamp as a JSON object. The reader gathers failures while the
 * fields are filled in, and one check at the end decides whether the stamp is returned.
 */
#include "TorvelCore/Status/Progress/ProgressStamp.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view domainKey = "domain";
constexpr std::string_view sequenceKey = "sequence";
constexpr std::string_view idKey = "id";
constexpr std::string_view occurredAtKey = "occurredAt";
} // namespace

JSON ProgressStamp::toJSON() const {
    JSON json = JSON::object();
    json[domainKey] = domain;
    json[sequenceKey] = sequence;
    json[idKey] = id;
    // The key is absent when the time is unknown, and fromJSON accepts that absence.
    if (occurredAt) json[occurredAtKey] = ISO8601::format(*occurredAt);
    return json;
}

std::optional<ProgressStamp> ProgressStamp::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProgressStamp stamp;
    stamp.domain = reader.requiredString(domainKey);
    stamp.sequence = reader.requiredUnsigned(sequenceKey);
    stamp.id = reader.requiredString(idKey);
    stamp.occurredAt = reader.optionalDate(occurredAtKey);
    // Must follow the last read; until then the stamp may hold fields whose reads failed.
    if (!reader.ok()) return std::nullopt;
    return stamp;
}

} // namespace torvel
