/*
 * Gathers the folders and repositories that single conversations taught, and converts that
 * evidence to and from JSON. The unions are built anew on each call, so they follow `members`
 * without a cache to keep up to date.
 */
#include "TorvelCore/Organization/Projects/CatalogProjectEvidence.h"

namespace torvel {
namespace {

constexpr std::string_view membersKey = "members";
constexpr std::string_view retiredKey = "retiredForNewAssociations";

} // namespace

// Conversations that share a root add it once: members with roots A, B and B, C give A, B and C.
std::set<ProjectPathIdentity> CatalogProjectEvidence::roots() const {
    std::set<ProjectPathIdentity> all;
    for (const auto& [key, member] : members) all.insert(member.roots.begin(), member.roots.end());
    return all;
}

std::set<ProjectPathIdentity> CatalogProjectEvidence::repositories() const {
    std::set<ProjectPathIdentity> all;
    for (const auto& [key, member] : members) all.insert(member.repositories.begin(), member.repositories.end());
    return all;
}

// `validatedInRun` is left out on purpose, as it holds only for the current run.
JSON CatalogProjectEvidence::toJSON() const {
    JSON encodedMembers = JSON::object();
    for (const auto& [key, member] : members) encodedMembers[key] = member.toJSON();
    JSON json = JSON::object();
    json[membersKey] = std::move(encodedMembers);
    json[retiredKey] = retiredForNewAssociations;
    return json;
}

std::optional<CatalogProjectEvidence> CatalogProjectEvidence::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const JSON* encodedMembers = JSONReading::member(json, membersKey);
    const std::optional<bool> retired = JSONReading::boolean(json, retiredKey);
    if (!encodedMembers || !encodedMembers->is_object() || !retired) return std::nullopt;
    // `validatedInRun` keeps its default of false, so decoded evidence is not live, whatever the
    // retired flag says.
    CatalogProjectEvidence evidence;
    evidence.retiredForNewAssociations = *retired;
    for (auto it = encodedMembers->begin(); it != encodedMembers->end(); ++it) {
        std::optional<PanelProjectRoots> member = PanelProjectRoots::fromJSON(it.value());
        // One bad member discards all of this evidence.
        if (!member) return std::nullopt;
        evidence.members.emplace(it.key(), std::move(*member));
    }
    return evidence;
}

} // namespace torvel
