/*
 * Ties the group order to the `groups` field of the organisation document and to one defaults key,
 * and leaves the reading and writing to `OrganizationFieldStore`.
 */
#include "TorvelCore/Organization/Grouping/PanelGroupOrderStore.h"

#include "TorvelCore/Organization/Document/OrganizationFieldStore.h"

namespace torvel::PanelGroupOrderStore {

namespace {
constexpr std::string_view legacyKey = "panelGroupOrder";
}

PanelGroupOrder load(const UserDefaults& defaults) {
    using List = std::vector<std::string>;
    // The constructor drops repeated labels, so a stored list with duplicates still loads with one
    // rank per label.
    return PanelGroupOrder(OrganizationFieldStore::read<List>(
        defaults, legacyKey, [](const OrganizationEnvelope& document) { return document.groups; },
        OrganizationJSON::stringList));
}

void save(const PanelGroupOrder& order, UserDefaults& defaults) {
    OrganizationFieldStore::write(defaults, legacyKey, JSON(order.labels),
                                  [&](OrganizationEnvelope& document) { document.groups = order.labels; });
}

} // namespace torvel::PanelGroupOrderStore
