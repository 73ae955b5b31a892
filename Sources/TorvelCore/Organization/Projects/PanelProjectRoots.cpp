/*
 * Turns the two identity sets of a card into JSON arrays and back. Reading accepts the elements in
 * any order, since inserting them into a set sorts them again and merges duplicates. One bad
 * element refuses the whole value, so a shortened set cannot pass for a complete one.
 */
#include "TorvelCore/Organization/Projects/PanelProjectRoots.h"

namespace torvel {
namespace {

constexpr std::string_view rootsKey = "roots";
constexpr std::string_view repositoriesKey = "repositories";

// A set iterates in (host, volume, path) order already, which is the stored order.
JSON identities(const std::set<ProjectPathIdentity>& values) {
    JSON array = JSON::array();
    for (const ProjectPathIdentity& value : values) array.push_back(value.toJSON());
    return array;
}

std::optional<std::set<ProjectPathIdentity>> identitySet(const JSON& object, std::string_view key) {
    const JSON* array = JSONReading::member(object, key);
    // An empty array goes on and gives an empty set, which is a valid answer; an absent key or
    // another type gives nothing.
    if (!array || !array->is_array()) return std::nullopt;
    std::set<ProjectPathIdentity> values;
    for (const JSON& element : *array) {
        std::optional<ProjectPathIdentity> identity = ProjectPathIdentity::fromJSON(element);
        if (!identity) return std::nullopt;
        values.insert(std::move(*identity));
    }
    return values;
}

} // namespace

JSON PanelProjectRoots::toJSON() const {
    JSON json = JSON::object();
    json[repositoriesKey] = identities(repositories);
    json[rootsKey] = identities(roots);
    return json;
}

std::optional<PanelProjectRoots> PanelProjectRoots::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    std::optional<std::set<ProjectPathIdentity>> roots = identitySet(json, rootsKey);
    std::optional<std::set<ProjectPathIdentity>> repositories = identitySet(json, repositoriesKey);
    if (!roots || !repositories) return std::nullopt;
    // The values follow the field order, roots first, although the JSON is filled the other way
    // round. Both sets have the same type, so a swap would still compile.
    return PanelProjectRoots{std::move(*roots), std::move(*repositories)};
}

} // namespace torvel
