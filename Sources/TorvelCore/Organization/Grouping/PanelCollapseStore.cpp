/*
 * Keeps the set of folded groups by passing `OrganizationFieldStore` both the old defaults key and
 * the way to reach the document's `foldedGroups` field.
 */
#include "TorvelCore/Organization/Grouping/PanelCollapseStore.h"

#include "TorvelCore/Organization/Document/OrganizationFieldStore.h"

namespace torvel::PanelCollapseStore {

namespace {

constexpr std::string_view legacyKey = "collapsedPanelGroups";

// The whole set is written under both forms, so `folded` must be complete and not just the changed
// label.
void save(const std::set<std::string>& folded, UserDefaults& defaults) {
    OrganizationFieldStore::write(defaults, legacyKey, OrganizationJSON::sortedArray(folded),
                                  [&](OrganizationEnvelope& document) { document.foldedGroups = folded; });
}

} // namespace

std::set<std::string> load(const UserDefaults& defaults) {
    return OrganizationFieldStore::read<std::set<std::string>>(
        defaults, legacyKey, [](const OrganizationEnvelope& document) { return document.foldedGroups; },
        OrganizationJSON::stringSet);
}

void toggle(const std::string& label, UserDefaults& defaults) {
    std::set<std::string> folded = load(defaults);
    // `erase` returns how many labels it removed; zero means the group was open, so it is folded
    // now.
    if (!folded.erase(label)) folded.insert(label);
    save(folded, defaults);
}

} // namespace torvel::PanelCollapseStore
