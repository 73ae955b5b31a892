/*
 * Stores the group a card was given as a JSON object and rebuilds it. One StoredRecordReader
 * gathers the failures of all fields, so decoding fills the association step by step and a single
 * check at the end decides whether it is handed out.
 */
#include "TorvelCore/Organization/Projects/ProjectAssociation.h"

#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view conversationKeyKey = "conversationKey";
constexpr std::string_view matchKey = "match";
constexpr std::string_view pathsKey = "paths";
constexpr std::string_view evidenceScopeKey = "evidenceScope";
constexpr std::string_view wasStructuralKey = "wasStructural";
} // namespace

JSON ProjectAssociation::toJSON() const {
    JSON json = JSON::object();
    json[conversationKeyKey] = conversationKey;
    json[matchKey] = match.toJSON();
    JSON pathList = JSON::array();
    // The set yields its paths in ascending order, so equal associations give equal arrays.
    for (const ProjectPathIdentity& path : paths) pathList.push_back(path.toJSON());
    json[pathsKey] = std::move(pathList);
    json[evidenceScopeKey] = evidenceScope;
    json[wasStructuralKey] = wasStructural;
    return json;
}

std::optional<ProjectAssociation> ProjectAssociation::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    ProjectAssociation association;
    association.conversationKey = reader.requiredString(conversationKeyKey);
    if (const JSON* match = reader.requiredMember(matchKey)) {
        if (const auto decoded = ProjectMatch::fromJSON(*match)) {
            association.match = *decoded;
        } else {
            // The key was present, so a match that does not decode has to be reported to the
            // reader by hand; otherwise the default match would be returned as if it had been
            // stored.
            reader.fail();
        }
    }
    if (const JSON* paths = reader.requiredMember(pathsKey)) {
        if (!paths->is_array()) {
            reader.fail();
        } else {
            for (const JSON& element : *paths) {
                const auto path = ProjectPathIdentity::fromJSON(element);
                if (!path) {
                    reader.fail();
                    // One bad path already refuses the association, so decoding the rest would
                    // change nothing.
                    break;
                }
                association.paths.insert(*path);
            }
        }
    }
    association.evidenceScope = reader.requiredString(evidenceScopeKey);
    association.wasStructural = reader.requiredBoolean(wasStructuralKey);
    // Until this check the association may be only partly filled.
    if (!reader.ok()) return std::nullopt;
    return association;
}

} // namespace torvel
