/*
 * Reads the order of cards in each group by giving OrganizationFieldStore the "panelCardOrder"
 * key, a getter for the envelope's cardOrder and a string-list-map reader, then wraps the map.
 */
#include "TorvelCore/Organization/Order/PanelCardOrderStore.h"

#include "TorvelCore/Organization/Document/OrganizationFieldStore.h"

namespace torvel::PanelCardOrderStore {

PanelCardOrder load(const UserDefaults& defaults) {
    using Map = std::map<std::string, std::vector<std::string>>;
    return PanelCardOrder{OrganizationFieldStore::read<Map>(
        defaults, "panelCardOrder", [](const OrganizationEnvelope& document) { return document.cardOrder; },
        OrganizationJSON::stringListMap)};
}

} // namespace torvel::PanelCardOrderStore
