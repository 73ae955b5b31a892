/*
 * Keeps a map of workspace id to label for each source scope. ingest is the only method that
 * writes; the lookups read the local scope alone, so a census from another scope raises the
 * revision and load time without changing their answers.
 */
#include "Torvel/Herdr/HerdrWorkspaceRoster.h"

#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

namespace torvel {

HerdrWorkspaceRoster::HerdrWorkspaceRoster(double ttl, std::function<TimePoint()> now)
    : ttl(ttl), now(std::move(now)) {}

void HerdrWorkspaceRoster::ingest(const HerdrWorkspaceCensus& census) {
    std::map<std::string, std::string> labels;
    // With a:X and b:Y held, an incomplete census carrying only b:Z gives a:X and b:Z; a complete
    // one gives just b:Z.
    if (!census.isComplete) {
        const auto known = labelsByScope.find(census.sourceScope);
        if (known != labelsByScope.end()) labels = known->second;
    }
    for (const HerdrWorkspace& row : census.rows) labels.insert_or_assign(row.id, row.label);
    labelsByScope.insert_or_assign(census.sourceScope, std::move(labels));
    lastCensus = census;
    ++revision;
    loadedAt = now();
}

std::vector<std::string> HerdrWorkspaceRoster::knownLabels() const {
    std::vector<std::string> labels;
    const auto local = labelsByScope.find(localScope);
    if (local == labelsByScope.end()) return labels;
    // Labels come in id order, and repeated or empty ones are kept.
    for (const auto& [id, label] : local->second) labels.push_back(label);
    return labels;
}

std::optional<std::string> HerdrWorkspaceRoster::workspaceID(const std::string& forLabel) const {
    const auto local = labelsByScope.find(localScope);
    if (local == labelsByScope.end()) return std::nullopt;
    std::optional<std::string> found;
    for (const auto& [id, label] : local->second) {
        // Only the stored label is stripped, so the caller must pass a label already in stripped
        // form.
        if (label.empty() || strippedWorkspaceLabel(label) != forLabel) continue;
        if (found) return std::nullopt;
        found = id;
    }
    return found;
}

std::optional<std::string> HerdrWorkspaceRoster::localLabel(const std::string& ofWorkspaceID) const {
    if (ofWorkspaceID.empty()) return std::nullopt;
    const auto local = labelsByScope.find(localScope);
    if (local == labelsByScope.end()) return std::nullopt;
    const auto label = local->second.find(ofWorkspaceID);
    if (label == local->second.end() || label->second.empty()) return std::nullopt;
    return label->second;
}

} // namespace torvel
