/*
 * Folds the card sections that were kept per terminal into one shared section, across the stored
 * group order, pinned list, folded list and card order. Each helper reads one key, returns without
 * writing when it finds no legacy label, and otherwise stores the merged form. The group order is
 * read first and handed to the card merge, because rewriting it replaces the legacy names that the
 * merge needs for ranking. A marker ends the work for later runs.
 */
#include "Torvel/Settings/Migrations/TerminalSectionMigration.h"

#include "Torvel/Settings/Migrations/CodexAppSectionMigration.h"
#include "Torvel/Settings/Migrations/LegacyOrganizationKeys.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <algorithm>
#include <set>

namespace torvel::TerminalSectionMigration {

namespace {

namespace Keys = LegacyOrganizationKeys;

bool anyLegacy(const std::vector<std::string>& labels) {
    return std::any_of(labels.begin(), labels.end(), [](const std::string& label) { return isLegacyTerminalLabel(label); });
}

void mergeInOrderedList(UserDefaults& defaults, std::string_view key) {
    auto labels = Keys::labels(defaults, key);
    if (!labels || !anyLegacy(*labels)) return;
    for (std::string& label : *labels) {
        if (isLegacyTerminalLabel(label)) label = PanelGrouping::terminalHeader;
    }
    // Legacy labels are renamed in place, so two of them leave two equal headers in the list
    // handed to PanelGroupOrder.
    Keys::storeLabels(defaults, key, PanelGroupOrder(std::move(*labels)).labels);
}

// The Terminal section is folded when any of the terminal sections was.
void mergeInFoldedGroups(UserDefaults& defaults) {
    const auto labels = Keys::labels(defaults, "collapsedPanelGroups");
    if (!labels || !anyLegacy(*labels)) return;
    // The set starts with the header and drops duplicates; the list is stored in ascending label
    // order, not in its former order.
    std::set<std::string> folded{std::string(PanelGrouping::terminalHeader)};
    for (const std::string& label : *labels) {
        if (!isLegacyTerminalLabel(label)) folded.insert(label);
    }
    Keys::storeLabels(defaults, "collapsedPanelGroups", {folded.begin(), folded.end()});
}

// The sections the user had ordered give their cards first, in the user's order; the others follow
// in label order.
void mergeCardOrder(UserDefaults& defaults, const std::vector<std::string>& referenceOrder) {
    auto order = Keys::cardOrder(defaults, "panelCardOrder");
    if (!order) return;
    std::set<std::string> legacy;
    for (const auto& [label, cards] : *order) {
        if (isLegacyTerminalLabel(label)) legacy.insert(label);
    }
    if (legacy.empty()) return;
    std::vector<std::string> sections;
    for (const std::string& label : referenceOrder) {
        // erase returns 1 only the first time, so a repeated label is taken once and a label
        // without cards is skipped. With legacy A, B, C and reference order C, X, A, the sections
        // become C, A, B.
        if (legacy.erase(label)) sections.push_back(label);
    }
    sections.insert(sections.end(), legacy.begin(), legacy.end());

    const std::string header(PanelGrouping::terminalHeader);
    std::vector<std::string> merged;
    // Cards already filed under the header keep their place ahead of the merged ones.
    if (const auto current = order->find(header); current != order->end()) merged = current->second;
    for (const std::string& section : sections) {
        const auto entry = order->find(section);
        // The entry is always found: each section name came from a key of this map and occurs once
        // in the list. It is erased only after its cards are copied.
        for (const std::string& card : entry->second) {
            if (std::find(merged.begin(), merged.end(), card) == merged.end()) merged.push_back(card);
        }
        order->erase(entry);
    }
    // The cut falls on the end of the list, so the cards of the sections merged last go first.
    if (merged.size() > Keys::cardListCapacity) merged.resize(Keys::cardListCapacity);
    (*order)[header] = std::move(merged);
    Keys::storeCardOrder(defaults, "panelCardOrder", *order);
}

} // namespace

bool isLegacyTerminalLabel(std::string_view label) {
    const std::string prefix = Keys::noWorkspacePrefix();
    if (!label.starts_with(prefix)) return false;
    const std::string_view rest = label.substr(prefix.size());
    if (rest.empty() || rest == PanelGrouping::terminalBucket) return false;
    return std::find(PanelGrouping::appSectionBuckets.begin(), PanelGrouping::appSectionBuckets.end(), rest) ==
           PanelGrouping::appSectionBuckets.end();
}

void migrateIfNeeded(UserDefaults& defaults) {
    // This stands ahead of the marker check, so it is called even when the terminal merge is
    // already done.
    CodexAppSectionMigration::migrateIfNeeded(defaults);
    if (defaults.boolForKey(markerKey)) return;
    // Read before the group order itself is rewritten below.
    const std::vector<std::string> referenceOrder = Keys::labels(defaults, "panelGroupOrder").value_or(std::vector<std::string>{});
    mergeInOrderedList(defaults, "panelGroupOrder");
    mergeInOrderedList(defaults, "pinnedWorkspaces");
    mergeInFoldedGroups(defaults);
    mergeCardOrder(defaults, referenceOrder);
    // Set last, so a run cut short before this line is repeated at the next call.
    defaults.set(true, markerKey);
}

} // namespace torvel::TerminalSectionMigration
