/*
 * Remembers which folders belong to which workspace label, learned per scope from conversations,
 * and matches a card's folder against them. `learn` makes evidence live, `ingest` retires it when
 * a census no longer lists its label, and `matches` reads only live evidence. A catalogue restored
 * from JSON therefore matches nothing until `learn` runs again.
 */
#include "TorvelCore/Organization/Projects/PanelProjectCatalog.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <set>

namespace torvel {
namespace {

constexpr std::string_view entriesKey = "entries";

} // namespace

void PanelProjectCatalog::ingest(const HerdrWorkspaceCensus& census) {
    // A label absent from an incomplete census proves nothing, so such a census retires no
    // evidence.
    if (!census.isComplete) return;
    std::set<std::string> listed;
    for (const HerdrWorkspace& row : census.rows) {
        std::string label = strippedWorkspaceLabel(row.label);
        if (!label.empty()) listed.insert(std::move(label));
    }
    for (auto& [label, project] : entries) {
        if (listed.contains(label)) continue;
        // Only the evidence of the census's own scope is retired; what other scopes taught about
        // the same label stays live.
        auto evidence = project.evidenceByScope.find(census.sourceScope);
        if (evidence == project.evidenceByScope.end()) continue;
        // The members stay stored, and a later census that lists the label again does not revive
        // them; only `learn` does.
        evidence->second.retiredForNewAssociations = true;
        evidence->second.validatedInRun = false;
    }
}

void PanelProjectCatalog::learn(const std::string& label, const std::string& scope, const std::string& conversation,
                                const PanelProjectRoots& roots) {
    // Empty roots are ignored, so they neither wipe a conversation's earlier roots nor make
    // evidence live.
    if (label.empty() || roots.empty()) return;
    auto [entry, created] = entries.try_emplace(label);
    if (created) entry->second.label = label;
    CatalogProjectEvidence& evidence = entry->second.evidenceByScope[scope];
    // The first teaching in this run, or the first after a retirement, replaces what was stored.
    if (!evidence.isLive()) evidence.members.clear();
    // Replaces what this conversation taught before, while other conversations' roots stay as long
    // as the evidence was live.
    evidence.members[conversation] = roots;
    evidence.retiredForNewAssociations = false;
    evidence.validatedInRun = true;
}

// Gives at most one match per scope, so a label taught by two scopes can appear twice.
std::vector<ProjectMatch> PanelProjectCatalog::matches(const ProjectIdentityRead& read) const {
    std::vector<ProjectMatch> found;
    if (read.state != ProjectReadState::verified) return found;
    for (const auto& [label, project] : entries) {
        for (const auto& [scope, evidence] : project.evidenceByScope) {
            if (!evidence.isLive()) continue;
            // The root is tried first because it is the stronger tie. A scratch folder skips it
            // but can still match through its common repository.
            if (!read.isScratch && read.root && evidence.roots().contains(*read.root)) {
                found.push_back({label, AffinityStrength::directRoot});
            } else if (read.commonRepository && evidence.repositories().contains(*read.commonRepository)) {
                found.push_back({label, AffinityStrength::commonRepository});
            }
        }
    }
    return found;
}

JSON PanelProjectCatalog::toJSON() const {
    JSON encoded = JSON::object();
    for (const auto& [label, project] : entries) encoded[label] = project.toJSON();
    return JSON{{entriesKey, std::move(encoded)}};
}

std::optional<PanelProjectCatalog> PanelProjectCatalog::fromJSON(const JSON& json) {
    const JSON* encoded = json.is_object() ? JSONReading::member(json, entriesKey) : nullptr;
    if (!encoded || !encoded->is_object()) return std::nullopt;
    PanelProjectCatalog catalog;
    for (auto it = encoded->begin(); it != encoded->end(); ++it) {
        std::optional<CatalogProject> project = CatalogProject::fromJSON(it.value());
        // One unreadable project makes the whole catalogue unreadable, so a partly loaded one is
        // never returned.
        if (!project) return std::nullopt;
        catalog.entries.emplace(it.key(), std::move(*project));
    }
    return catalog;
}

} // namespace torvel
