#include "Torvel/List/SessionListReads.h"

#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Organization/PanelCardHomeStore.h"
#include "TorvelCore/Organization/PanelCardOrderStore.h"
#include "TorvelCore/Organization/PanelGroupDerivation.h"
#include "TorvelCore/Organization/PanelGroupOrderStore.h"
#include "TorvelCore/Organization/PanelPinsStore.h"
#include "TorvelCore/Organization/SessionPinKey.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel {
namespace {

// The user's pins, group order and homes from the organisation's stores; cards pin by their
// folder until pane names come with the terminal pane resolution, and each card's automatic home
// is its project folder until project affinity is worked out.
PanelGroups storedOrganizationGroups(const SessionListReads::Sessions& sessions) {
    const UserDefaults& defaults = *SettingsStore::defaults();
    const PanelPins pins{PanelPinsStore::list(PanelPinsStore::workspacesKey, defaults),
                         PanelPinsStore::list(PanelPinsStore::sessionsKey, defaults)};
    PanelIdTexts pinKeys;
    PanelIdTexts homes;
    for (const auto& [id, session] : sessions) {
        pinKeys.emplace_hint(pinKeys.end(), id, sessionPinKey(std::nullopt, session.cwd, session.source));
        if (session.source == "cowork" || session.source == "claudechat") continue;
        if (std::optional<std::string> folder = SessionSnapshot::projectFolderLabel(session.cwd)) {
            homes.emplace_hint(homes.end(), id, *folder);
        }
    }
    return derivePanelGroups(sessions, {}, pins, pinKeys, {}, PanelGroupOrderStore::load(defaults),
                             PanelCardOrderStore::load(defaults), PanelCardHomeStore::load(defaults), pinKeys, {}, homes,
                             {}, {});
}

} // namespace

SessionListReads SessionListReads::standIn() {
    SessionListReads reads;
    reads.panelGroups = [](const Sessions& sessions, const std::set<std::string>& hidden) {
        logStandInOnce("session list organisation");
        if (hidden.empty()) return storedOrganizationGroups(sessions);
        Sessions shown;
        for (const auto& [id, session] : sessions) {
            if (!hidden.contains(id)) shown.emplace_hint(shown.end(), id, session);
        }
        return storedOrganizationGroups(shown);
    };
    reads.justDoneLane = [] { return std::vector<std::string>{}; };
    reads.plateHeld = [] { return false; };
    reads.wellReveal = [](const std::string&) { return 0.0; };
    reads.settledWellReveal = [](const std::string&) { return 0.0; };
    reads.subagentRailMounts = [](const SessionSnapshot&) { return false; };
    reads.subagentWordLines = [](const SessionSnapshot&) { return 0; };
    reads.needsYouMoves = [] { return NeedsYouMoves{}; };
    return reads;
}

} // namespace torvel
