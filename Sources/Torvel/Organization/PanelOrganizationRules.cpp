#include "Torvel/Organization/PanelOrganizationRules.h"

#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"
#include "TorvelCore/Organization/Grouping/SessionPinKey.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Done/SessionDoneSeal.h"

#include <vector>

namespace torvel {

PanelOrganizationRules PanelOrganizationRules::make() {
    PanelOrganizationRules organization;
    organization.doneSeal = [](const SessionSnapshot& session) { return sessionDoneSeal(session, session.gitFacts); };
    organization.pinnedSessionKeys = [] {
        return PanelPinsStore::list(PanelPinsStore::sessionsKey, *SettingsStore::defaults());
    };
    // Pane names come with the terminal pane resolution; until then every card pins by its folder.
    organization.pinKeys = [](const Sessions& sessions) {
        std::map<std::string, std::string> keys;
        for (const auto& [id, session] : sessions) {
            keys.emplace_hint(keys.end(), id, cardPinKey(id, session, std::nullopt));
        }
        return keys;
    };
    // The plate's order is total, so leaving the hidden cards out of it orders the rest as the
    // plate of the shown cards alone would, and no card is copied.
    organization.pinnedCardIds = [](const Sessions& sessions, const std::set<std::string>& hidden) {
        std::vector<std::string> ids = panelPlateIds(sessions);
        if (!hidden.empty()) std::erase_if(ids, [&](const std::string& id) { return hidden.contains(id); });
        return ids;
    };
    return organization;
}

} // namespace torvel
