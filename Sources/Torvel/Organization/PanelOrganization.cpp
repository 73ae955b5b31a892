#include "Torvel/Organization/PanelOrganization.h"

#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"
#include "TorvelCore/Organization/Grouping/SessionPinKey.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Status/Done/SessionDoneSeal.h"

#include <algorithm>

namespace torvel {

PanelOrganization PanelOrganization::make() {
    PanelOrganization organization;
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
    organization.pinnedCardIds = [](const Sessions& sessions, const std::set<std::string>& hidden) {
        // The cards are copied only when some of them must be left out.
        if (std::none_of(hidden.begin(), hidden.end(), [&](const std::string& id) { return sessions.contains(id); })) {
            return panelPlateIds(sessions);
        }
        Sessions shown;
        for (const auto& [id, session] : sessions) {
            if (!hidden.contains(id)) shown.emplace_hint(shown.end(), id, session);
        }
        return panelPlateIds(shown);
    };
    return organization;
}

} // namespace torvel
