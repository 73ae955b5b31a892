/*
 * Converts a failure to and from its stored JSON object, under key names shared by both directions
 * so that they can't drift apart. Reading decodes the fields first and checks the reader once at
 * the end.
 */
#include "TorvelCore/Status/FailureInfo.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view reasonKey = "reason";
constexpr std::string_view recoveryHintKey = "recoveryHint";
constexpr std::string_view occurredAtKey = "occurredAt";
} // namespace

JSON FailureInfo::toJSON() const {
    JSON json = JSON::object();
    json[reasonKey] = reason;
    // Left out when absent, not written as null, so a missing hint reads back as no hint.
    if (recoveryHint) json[recoveryHintKey] = *recoveryHint;
    json[occurredAtKey] = ISO8601::format(occurredAt);
    return json;
}

std::optional<FailureInfo> FailureInfo::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    FailureInfo failure;
    failure.reason = reader.requiredString(reasonKey);
    failure.recoveryHint = reader.optionalString(recoveryHintKey);
    failure.occurredAt = reader.requiredDate(occurredAtKey);
    if (!reader.ok()) return std::nullopt;
    return failure;
}

} // namespace torvel
