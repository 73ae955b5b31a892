/*
 * Stores one project group as JSON and reads it back, and tells whether any scope's evidence is
 * live. Each scope's evidence encodes and decodes itself; the code here adds the label and the map
 * around it.
 */
#include "TorvelCore/Organization/Projects/CatalogProject.h"

#include <algorithm>

namespace torvel {
namespace {

constexpr std::string_view labelKey = "label";
constexpr std::string_view evidenceKey = "evidenceByScope";

} // namespace

// One live scope is enough, and a project without evidence is not live.
bool CatalogProject::hasLiveEvidence() const {
    return std::any_of(evidenceByScope.begin(), evidenceByScope.end(),
                       [](const auto& scoped) { return scoped.second.isLive(); });
}

JSON CatalogProject::toJSON() const {
    JSON evidence = JSON::object();
    for (const auto& [scope, each] : evidenceByScope) evidence[scope] = each.toJSON();
    JSON json = JSON::object();
    json[evidenceKey] = std::move(evidence);
    json[labelKey] = label;
    return json;
}

std::optional<CatalogProject> CatalogProject::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<std::string> label = JSONReading::string(json, labelKey);
    const JSON* evidence = JSONReading::member(json, evidenceKey);
    if (!label || !evidence || !evidence->is_object()) return std::nullopt;
    CatalogProject project;
    project.label = *label;
    for (auto it = evidence->begin(); it != evidence->end(); ++it) {
        std::optional<CatalogProjectEvidence> each = CatalogProjectEvidence::fromJSON(it.value());
        // One unreadable scope rejects the whole project instead of loading it with part of its
        // evidence.
        if (!each) return std::nullopt;
        project.evidenceByScope.emplace(it.key(), std::move(*each));
    }
    return project;
}

} // namespace torvel
