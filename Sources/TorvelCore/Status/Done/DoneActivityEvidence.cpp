/*
 * Converts one piece of done evidence to and from its stored JSON form, with one set of keys for
 * both directions. The first four fields are required and the rest are optional, and a record is
 * returned only if the reader accepted every field.
 */
#include "TorvelCore/Status/Done/DoneActivityEvidence.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view domainKey = "domain";
constexpr std::string_view revisionKey = "revision";
constexpr std::string_view kindKey = "kind";
constexpr std::string_view relationKey = "relation";
constexpr std::string_view workKey = "work";
constexpr std::string_view originEpochKey = "originEpoch";
constexpr std::string_view occurredAtKey = "occurredAt";
constexpr std::string_view causalIDKey = "causalID";
} // namespace

JSON DoneActivityEvidence::toJSON() const {
    JSON json = JSON::object();
    json[domainKey] = domain;
    json[revisionKey] = revision;
    // Kind and relation are stored as text, so reordering the enum cases leaves stored records
    // readable, while renaming their text does not.
    json[kindKey] = rawValue(kind);
    json[relationKey] = rawValue(relation);
    // Absent optionals leave no key behind, so they come back absent.
    if (work) json[workKey] = *work;
    if (originEpoch) json[originEpochKey] = *originEpoch;
    if (occurredAt) json[occurredAtKey] = ISO8601::format(*occurredAt);
    if (causalID) json[causalIDKey] = *causalID;
    return json;
}

std::optional<DoneActivityEvidence> DoneActivityEvidence::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    DoneActivityEvidence evidence;
    evidence.domain = reader.requiredString(domainKey);
    evidence.revision = reader.requiredUnsigned(revisionKey);
    evidence.kind = reader.requiredRaw<DoneActivityKind>(kindKey, DoneActivityKind::toolStart);
    evidence.relation = reader.requiredRaw<DecisionRelation>(relationKey, DecisionRelation::afterDecision);
    evidence.work = reader.optionalString(workKey);
    evidence.originEpoch = reader.optionalString(originEpochKey);
    evidence.occurredAt = reader.optionalDate(occurredAtKey);
    evidence.causalID = reader.optionalString(causalIDKey);
    // Checked once after the last read, so a failure in any field discards the whole record.
    if (!reader.ok()) return std::nullopt;
    return evidence;
}

} // namespace torvel
