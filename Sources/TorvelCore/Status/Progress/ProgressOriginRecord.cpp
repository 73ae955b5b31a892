/*
 * Stores and restores an origin record as a JSON object. Reading collects failures in one
 * StoredRecordReader and checks it once at the end, so a record is returned whole or not at all.
 */
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view parentIDKey = "parentID";
constexpr std::string_view factKey = "fact";
constexpr std::string_view humanBatchKey = "humanBatch";
constexpr std::string_view stampKey = "stamp";
} // namespace

JSON ProgressOriginRecord::toJSON() const {
    JSON json = JSON::object();
    json[parentIDKey] = parentID;
    // Unset optionals are left out instead of being written as null.
    if (fact) json[factKey] = fact->toJSON();
    if (humanBatch) json[humanBatchKey] = *humanBatch;
    if (stamp) json[stampKey] = stamp->toJSON();
    return json;
}

std::optional<ProgressOriginRecord> ProgressOriginRecord::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProgressOriginRecord record;
    record.parentID = reader.requiredString(parentIDKey);
    if (const JSON* fact = reader.optionalMember(factKey)) {
        record.fact = ProgressFact::fromJSON(*fact);
        // A fact that is present but cannot be decoded fails the whole record, so it is never
        // mistaken for a record without a fact.
        if (!record.fact) reader.fail();
    }
    record.humanBatch = reader.optionalString(humanBatchKey);
    if (const JSON* stamp = reader.optionalMember(stampKey)) {
        record.stamp = ProgressStamp::fromJSON(*stamp);
        // The stamp follows the same rule as the fact.
        if (!record.stamp) reader.fail();
    }
    if (!reader.ok()) return std::nullopt;
    return record;
}

} // namespace torvel
