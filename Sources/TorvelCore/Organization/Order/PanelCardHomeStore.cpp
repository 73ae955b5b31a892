/*
 * Reads the user's chosen card groups by handing OrganizationFieldStore the "panelCardHomes" key,
 * a getter for the envelope's homes and a string-map reader, then wraps the resulting map.
 */
#include "TorvelCore/Organization/Order/PanelCardHomeStore.h"

#include "TorvelCore/Organization/Document/OrganizationFieldStore.h"

namespace torvel::PanelCardHomeStore {

PanelCardHomes load(const UserDefaults& defaults) {
    using Map = std::map<std::string, std::string>;
    return PanelCardHomes{OrganizationFieldStore::read<Map>(
        defaults, "panelCardHomes", [](const OrganizationEnvelope& document) { return document.homes; },
        OrganizationJSON::stringMap)};
}

} // namespace torvel::PanelCardHomeStore
