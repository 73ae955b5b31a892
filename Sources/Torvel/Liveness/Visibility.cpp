#include "Torvel/Store/AppState.h"

#include "Torvel/Herdr/HerdrRosters.h"
#include "Torvel/Liveness/VisibilityCensusWriter.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "TorvelCore/Liveness/VisibilityCensus.h"
#include "TorvelCore/Liveness/VisibilityPlacements.h"
#include "TorvelCore/Liveness/VisibilityRuleSettings.h"
#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

std::string AppStateVisibility::visibilityHiddenReason(const std::string& sessionId) {
    const auto card = store().sessionStore.find(sessionId);
    // Orphaned child tasks are known only to the Claude integration, which does not name them yet.
    const std::set<std::string> orphanChildIds;
    return VisibilityPlacements::hiddenReason(sessionId, card == store().sessionStore.end() ? nullptr : &card->second,
                                              store().pinnedSessionIds().contains(sessionId), VisibilityRuleSettings::read(),
                                              orphanChildIds, HeadlessRun::isHeadless);
}

std::map<std::string, VisibilityPlacement> AppStateVisibility::visibilityPlacements() {
    VisibilityPlacements::Input placing;
    placing.sessions = &store().sessionStore;
    placing.hidden = store().hiddenSessionIds();
    placing.grouping = store().arrangement().panelGroups(placing.hidden);
    placing.home = TorvelHome::current().path;
    placing.hiddenReason = [this](const std::string& id) { return visibilityHiddenReason(id); };
    placing.rows = store().storeLiveness->rosterRowsBySession();
    placing.workspaceLabels = *store().herdrWorkspaces.sessionWorkspaceLabels();
    if (store().herdrRosters) {
        placing.workspaceIdForLabel = [this](const std::string& label) { return store().herdrRosters->workspaceRoster.workspaceID(label); };
    }
    const PanelCardHomes& homes = store().arrangement().cardHomes();
    placing.homes = &homes;
    if (!homes.byKey.empty()) placing.conversationKeys = store().panelConversationKeys();
    return VisibilityPlacements::place(placing);
}

void AppStateVisibility::writeVisibilityCensus() {
    VisibilityCensus::Input input;
    input.sessions = store().sessionStore;
    input.placements = visibilityPlacements();
    const std::optional<std::string> tabs = SettingsStore::defaults()->stringForKey("panelTabSelection");
    const TabSelection selection = TabSelection::fromStorageString(tabs.value_or(""));
    for (PanelTab tab : {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority}) {
        if (selection.contains(tab)) input.selectedTabs.emplace_back(PanelTabs::rawValue(tab));
    }
    input.claudeSignedOut = store().claudeStoreSignedOut();
    for (const auto& [id, kind] : store().claudechatKnownNotShown()) {
        input.knownNotShown.push_back({id, kind == PromptKind::permission ? "permission" : "question"});
    }
    for (const auto& [key, record] : store().storeLiveness->swept->standingSweptSessions()) {
        input.swept.push_back({key, record.sessionId, record.source, record.pid});
    }
    input.writtenAt = WallClock::now();
    VisibilityCensusWriter::write(VisibilityCensus::encode(input), SessionPersistence::directory());
}

} // namespace torvel
