/*
 * Rewrites an arrangement so that labels of a family's variants become the label of their
 * canonical family. Each label goes through foldOf, and the results fill a copy while the source
 * document stays unchanged as the input. Lists that meet under one label are joined without
 * duplicates, and all labels are gathered first because the folded state depends on the whole
 * family.
 */
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"

#include "TorvelCore/Organization/Document/OrganizationText.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <algorithm>
#include <unordered_set>

namespace torvel {

namespace {

// A label that names no source, or whose source is already canonical, comes back unchanged;
// isVariantHeader relies on this.
std::string foldOf(const std::string& label) {
    const auto source = PanelFamily::source(label);
    if (!source) return label;
    const std::string canonical = PanelFamily::canonicalSource(*source);
    if (canonical == *source) return label;
    return PanelFamily::header(canonical);
}

bool isVariantHeader(const std::string& label) { return foldOf(label) != label; }

std::vector<std::string> sortedAscending(std::vector<std::string> labels) {
    std::stable_sort(labels.begin(), labels.end(),
                     [](const std::string& a, const std::string& b) { return OrganizationText::ascending(a, b); });
    return labels;
}

// The first appearance sets the position: if A folds into B, the list A, C, B becomes B, C.
std::vector<std::string> foldedList(const std::vector<std::string>& labels) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> result;
    for (const std::string& label : labels) {
        std::string fold = foldOf(label);
        if (seen.insert(fold).second) result.push_back(std::move(fold));
    }
    return result;
}

} // namespace

OrganizationEnvelope OrganizationEnvelope::foldingToolVariants() const {
    const auto anyVariant = [](const auto& labels) { return std::any_of(labels.begin(), labels.end(), isVariantHeader); };
    const auto anyVariantValue = [](const std::map<std::string, std::string>& map) {
        return std::any_of(map.begin(), map.end(), [](const auto& entry) { return isVariantHeader(entry.second); });
    };
    const bool variantCardOrder = std::any_of(cardOrder.begin(), cardOrder.end(),
                                              [](const auto& entry) { return isVariantHeader(entry.first); });
    // Without a variant the document is returned exactly as it is, so even repeated labels in its
    // lists stay.
    if (!anyVariant(groups) && !anyVariant(pinnedGroups) && !anyVariant(foldedGroups) && !variantCardOrder &&
        !anyVariantValue(homes) && !anyVariantValue(inactiveLegacyHomes)) {
        return *this;
    }

    // Maps each folded label to the original labels that join it. Labels found just in
    // inactiveLegacyHomes are not gathered, so they cannot keep a family unfolded.
    std::map<std::string, std::set<std::string>> members;
    const auto addMembers = [&](const std::vector<std::string>& labels) {
        for (const std::string& label : labels) members[foldOf(label)].insert(label);
    };
    addMembers(groups);
    addMembers(pinnedGroups);
    addMembers(sortedAscending({foldedGroups.begin(), foldedGroups.end()}));
    std::vector<std::string> orderLabels;
    for (const auto& [label, keys] : cardOrder) orderLabels.push_back(label);
    addMembers(sortedAscending(orderLabels));
    std::vector<std::string> homeLabels;
    for (const auto& [key, label] : homes) homeLabels.push_back(label);
    addMembers(sortedAscending(homeLabels));

    OrganizationEnvelope folded = *this;

    // The canonical family's own list leads, its variants' lists follow in label order.
    std::vector<std::string> walk = sortedAscending(orderLabels);
    // Both halves keep their ascending order. Sorting alone could put a variant's list before the
    // canonical one.
    std::stable_partition(walk.begin(), walk.end(), [](const std::string& label) { return !isVariantHeader(label); });
    folded.cardOrder.clear();
    for (const std::string& label : walk) {
        std::vector<std::string>& list = folded.cardOrder[foldOf(label)];
        const std::vector<std::string>& keys = cardOrder.at(label);
        list.insert(list.end(), keys.begin(), keys.end());
    }
    for (auto& [label, list] : folded.cardOrder) {
        std::unordered_set<std::string> seen;
        // The first occurrence stays, so the canonical list's placing wins: k1, k2 followed by k2,
        // k3 gives k1, k2, k3.
        std::erase_if(list, [&](const std::string& key) { return !seen.insert(key).second; });
    }

    folded.groups = foldedList(groups);
    folded.pinnedGroups = foldedList(pinnedGroups);

    // A family stays folded only when every label that joins it was folded.
    folded.foldedGroups.clear();
    for (const auto& [fold, labels] : members) {
        if (labels.empty()) continue;
        // If A folds into B, and A is in foldedGroups while B is merely listed in groups, the
        // joined family B ends up unfolded.
        const bool allFolded = std::all_of(labels.begin(), labels.end(),
                                           [&](const std::string& label) { return foldedGroups.count(label) > 0; });
        if (allFolded) folded.foldedGroups.insert(fold);
    }

    // The card keys stay; just the labels they point to change.
    for (auto& [key, label] : folded.homes) label = foldOf(label);
    for (auto& [key, label] : folded.inactiveLegacyHomes) label = foldOf(label);
    return folded;
}

} // namespace torvel
