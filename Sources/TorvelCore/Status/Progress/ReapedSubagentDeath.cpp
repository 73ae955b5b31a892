/*
 * Stores and restores the record of a reaped subagent as a JSON object. The type has no default
 * constructor, so reading builds it from its first three required fields, assigns the rest, and
 * only then asks the reader whether every read succeeded.
 */
#include "TorvelCore/Status/Progress/ReapedSubagentDeath.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <utility>

namespace torvel {

namespace {
constexpr std::string_view agentTypeKey = "agentType";
constexpr std::string_view reasonKey = "reason";
constexpr std::string_view pinnedKey = "pinned";
constexpr std::string_view sealedAtKey = "sealedAt";
constexpr std::string_view absorbedByLimitKey = "absorbedByLimit";
constexpr std::string_view absorbedByServerErrorKey = "absorbedByServerError";
} // namespace

// Inside the parentheses each name means the parameter, not the member. The strings are taken by
// value and moved, so a caller passing temporaries pays for no extra copy.
ReapedSubagentDeath::ReapedSubagentDeath(std::string agentType, std::string reason, bool pinned,
                                         std::optional<TimePoint> sealedAt, bool absorbedByLimit,
                                         bool absorbedByServerError)
    : agentType(std::move(agentType)), reason(std::move(reason)), pinned(pinned), sealedAt(sealedAt),
      absorbedByLimit(absorbedByLimit), absorbedByServerError(absorbedByServerError) {}

JSON ReapedSubagentDeath::toJSON() const {
    JSON json = JSON::object();
    json[agentTypeKey] = agentType;
    json[reasonKey] = reason;
    json[pinnedKey] = pinned;
    // An unset time is left out, while the two absorbed flags are written even when false because
    // fromJSON requires them.
    if (sealedAt) json[sealedAtKey] = ISO8601::format(*sealedAt);
    json[absorbedByLimitKey] = absorbedByLimit;
    json[absorbedByServerErrorKey] = absorbedByServerError;
    return json;
}

std::optional<ReapedSubagentDeath> ReapedSubagentDeath::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    // These reads may fail and still yield values to construct with; the check below discards such
    // a record.
    ReapedSubagentDeath death(reader.requiredString(agentTypeKey), reader.requiredString(reasonKey),
                              reader.requiredBoolean(pinnedKey));
    death.sealedAt = reader.optionalDate(sealedAtKey);
    death.absorbedByLimit = reader.requiredBoolean(absorbedByLimitKey);
    death.absorbedByServerError = reader.requiredBoolean(absorbedByServerErrorKey);
    if (!reader.ok()) return std::nullopt;
    return death;
}

} // namespace torvel
