/*
 * Stores a cursor as a JSON object and reads it back. Both directions use the same key constants,
 * so changing one leaves records stored under the old key unreadable.
 */
#include "TorvelCore/Status/Done/DoneSourceCursor.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view epochKey = "epoch";
constexpr std::string_view generationKey = "generation";
constexpr std::string_view consumedThroughKey = "consumedThrough";
constexpr std::string_view observedAtKey = "observedAt";
} // namespace

JSON DoneSourceCursor::toJSON() const {
    JSON json = JSON::object();
    json[epochKey] = epoch;
    json[generationKey] = generation;
    json[consumedThroughKey] = consumedThrough;
    json[observedAtKey] = ISO8601::format(observedAt);
    return json;
}

std::optional<DoneSourceCursor> DoneSourceCursor::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    DoneSourceCursor cursor;
    cursor.epoch = reader.requiredString(epochKey);
    cursor.generation = reader.requiredString(generationKey);
    cursor.consumedThrough = reader.requiredUnsigned(consumedThroughKey);
    cursor.observedAt = reader.requiredDate(observedAtKey);
    // One check covers all four reads: a single bad field discards the whole record, so a
    // half-filled cursor with default values never gets out.
    if (!reader.ok()) return std::nullopt;
    return cursor;
}

} // namespace torvel
