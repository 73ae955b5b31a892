/*
 * Stores a group and its strength as JSON and reads them back. The strength is written as its raw
 * number, so renumbering the strengths would change what saved matches mean.
 */
#include "TorvelCore/Organization/Projects/ProjectMatch.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view groupKey = "group";
constexpr std::string_view strengthKey = "strength";
} // namespace

JSON ProjectMatch::toJSON() const {
    JSON json = JSON::object();
    json[groupKey] = group;
    json[strengthKey] = rawValue(strength);
    return json;
}

std::optional<ProjectMatch> ProjectMatch::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProjectMatch match;
    match.group = reader.requiredString(groupKey);
    const auto strength = affinityStrengthFromRaw(reader.requiredInteger(strengthKey));
    // Both tests are needed: a well-formed integer can still name no strength.
    if (!reader.ok() || !strength) return std::nullopt;
    match.strength = *strength;
    return match;
}

} // namespace torvel
