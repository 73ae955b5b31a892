/*
 * Converts one progress observation to and from JSON. The child key and the stamp are nested
 * objects with their own decoders, and their failures are fed into the reader that also checks the
 * plain fields, so a fact is returned whole or not at all.
 */
#include "TorvelCore/Status/Progress/ProgressFact.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view keyKey = "key";
constexpr std::string_view batchKey = "batch";
constexpr std::string_view workKey = "work";
constexpr std::string_view kindKey = "kind";
constexpr std::string_view stampKey = "stamp";
constexpr std::string_view typeLabelKey = "typeLabel";
} // namespace

JSON ProgressFact::toJSON() const {
    JSON json = JSON::object();
    json[keyKey] = key.toJSON();
    json[batchKey] = batch;
    json[workKey] = work;
    json[kindKey] = rawValue(kind);
    json[stampKey] = stamp.toJSON();
    // An unknown label leaves the key out, and reading accepts that.
    if (typeLabel) json[typeLabelKey] = *typeLabel;
    return json;
}

std::optional<ProgressFact> ProgressFact::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProgressFact fact;
    if (const JSON* key = reader.requiredMember(keyKey)) {
        if (auto decoded = ProgressChildKey::fromJSON(*key)) {
            fact.key = std::move(*decoded);
        } else {
            reader.fail();
        }
    }
    fact.batch = reader.requiredString(batchKey);
    fact.work = reader.requiredString(workKey);
    fact.kind = reader.requiredRaw<ProgressFactKind>(kindKey, ProgressFactKind::started);
    // Same two steps as for the key: a null pointer means the reader found no member, and a member
    // that won't decode is marked as failed here, so the default stamp is never returned as if it
    // had been stored.
    if (const JSON* stamp = reader.requiredMember(stampKey)) {
        if (auto decoded = ProgressStamp::fromJSON(*stamp)) {
            fact.stamp = std::move(*decoded);
        } else {
            reader.fail();
        }
    }
    fact.typeLabel = reader.optionalString(typeLabelKey);
    if (!reader.ok()) return std::nullopt;
    return fact;
}

} // namespace torvel
