/*
 * Converts one origin record to JSON and back under a shared set of keys. toJSON leaves absent
 * optional fields out instead of writing null, and fromJSON reads every field through one
 * StoredRecordReader before deciding whether the record stands as a whole.
 */
#include "TorvelCore/Status/Done/DoneOriginRecord.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
// These names are the stored format: changing a required one makes records already written
// unreadable, and changing an optional one loses its value on reading.
constexpr std::string_view revisionKey = "revision";
constexpr std::string_view occurredAtKey = "occurredAt";
constexpr std::string_view kindKey = "kind";
constexpr std::string_view workKey = "work";
constexpr std::string_view completesTurnKey = "completesTurn";
constexpr std::string_view childIDKey = "childID";
constexpr std::string_view childKindKey = "childKind";
constexpr std::string_view eventIDKey = "eventID";
constexpr std::string_view causalIDKey = "causalID";
constexpr std::string_view causalParentIDKey = "causalParentID";
constexpr std::string_view needsTurnContextKey = "needsTurnContext";

void putText(JSON& json, std::string_view key, const std::optional<std::string>& value) {
    if (value) json[key] = *value;
}
} // namespace

JSON DoneOriginRecord::toJSON() const {
    JSON json = JSON::object();
    json[revisionKey] = revision;
    if (occurredAt) json[occurredAtKey] = ISO8601::format(*occurredAt);
    json[kindKey] = rawValue(kind);
    putText(json, workKey, work);
    json[completesTurnKey] = completesTurn;
    putText(json, childIDKey, childID);
    if (childKind) json[childKindKey] = rawValue(*childKind);
    putText(json, eventIDKey, eventID);
    putText(json, causalIDKey, causalID);
    putText(json, causalParentIDKey, causalParentID);
    // Tests presence, not truth, so a stored false stays distinct from a field that was never set.
    if (needsTurnContext) json[needsTurnContextKey] = *needsTurnContext;
    return json;
}

std::optional<DoneOriginRecord> DoneOriginRecord::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    DoneOriginRecord record;
    record.revision = reader.requiredUnsigned(revisionKey);
    record.occurredAt = reader.optionalDate(occurredAtKey);
    // toolStart only fills the field when the kind cannot be read; the check at the end then
    // discards the record, so it is not mistaken for a real tool start.
    record.kind = reader.requiredRaw<DoneActivityKind>(kindKey, DoneActivityKind::toolStart);
    record.work = reader.optionalString(workKey);
    record.completesTurn = reader.requiredBoolean(completesTurnKey);
    record.childID = reader.optionalString(childIDKey);
    record.childKind = reader.optionalRaw<ProgressFactKind>(childKindKey);
    record.eventID = reader.optionalString(eventIDKey);
    record.causalID = reader.optionalString(causalIDKey);
    record.causalParentID = reader.optionalString(causalParentIDKey);
    record.needsTurnContext = reader.optionalBoolean(needsTurnContextKey);
    // One check covers all the reads above, so a field added to the record must be read before it.
    if (!reader.ok()) return std::nullopt;
    return record;
}

} // namespace torvel
