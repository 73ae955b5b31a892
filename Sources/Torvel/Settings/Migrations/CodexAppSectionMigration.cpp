#include "Torvel/Settings/Migrations/CodexAppSectionMigration.h"

#include "Torvel/Settings/Migrations/LegacyOrganizationKeys.h"
#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"

#include <algorithm>
#include <set>

namespace torvel::CodexAppSectionMigration {

namespace {

namespace Keys = LegacyOrganizationKeys;

std::string legacyCodexHeader() { return Keys::noWorkspacePrefix() + "Codex"; }

void renameInOrderedList(UserDefaults& defaults, std::string_view key) {
    auto labels = Keys::labels(defaults, key);
    if (!labels || std::find(labels->begin(), labels->end(), legacyCodexHeader()) == labels->end()) return;
    std::replace(labels->begin(), labels->end(), legacyCodexHeader(), std::string(PanelGrouping::codexAppHeader));
    Keys::storeLabels(defaults, key, PanelGroupOrder(std::move(*labels)).labels);
}

void renameInFoldedGroups(UserDefaults& defaults) {
    const auto labels = Keys::labels(defaults, "collapsedPanelGroups");
    if (!labels || std::find(labels->begin(), labels->end(), legacyCodexHeader()) == labels->end()) return;
    std::set<std::string> folded(labels->begin(), labels->end());
    folded.erase(legacyCodexHeader());
    folded.insert(std::string(PanelGrouping::codexAppHeader));
    Keys::storeLabels(defaults, "collapsedPanelGroups", {folded.begin(), folded.end()});
}

void mergeCardOrder(UserDefaults& defaults) {
    auto order = Keys::cardOrder(defaults, "panelCardOrder");
    if (!order) return;
    const auto legacy = order->find(legacyCodexHeader());
    if (legacy == order->end()) return;
    const std::vector<std::string> moved = std::move(legacy->second);
    order->erase(legacy);
    std::vector<std::string>& cards = (*order)[std::string(PanelGrouping::codexAppHeader)];
    for (const std::string& card : moved) {
        if (std::find(cards.begin(), cards.end(), card) == cards.end()) cards.push_back(card);
    }
    if (cards.size() > Keys::cardListCapacity) cards.resize(Keys::cardListCapacity);
    Keys::storeCardOrder(defaults, "panelCardOrder", *order);
}

} // namespace

void migrateIfNeeded(UserDefaults& defaults) {
    if (defaults.boolForKey(markerKey)) return;
    renameInOrderedList(defaults, "panelGroupOrder");
    renameInOrderedList(defaults, "pinnedWorkspaces");
    renameInFoldedGroups(defaults);
    mergeCardOrder(defaults);
    defaults.set(true, markerKey);
}

} // namespace torvel::CodexAppSectionMigration
