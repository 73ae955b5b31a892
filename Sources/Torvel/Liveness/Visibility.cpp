/*
 * Works out where each card stands in the panel, why a hidden one is hidden, and writes the result
 * to the session directory. The census asks for the placements, and these get the hidden reason as
 * a callback. The code here gathers state from the host and settings; the placing, encoding and
 * writing are left to the Visibility helpers it calls.
 */
#include "Torvel/Liveness/Visibility.h"

#include "Torvel/Liveness/VisibilityCensusWriter.h"
#include "Torvel/Liveness/VisibilityHost.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Liveness/VisibilityCensus.h"
#include "TorvelCore/Liveness/VisibilityPlacements.h"
#include "TorvelCore/Liveness/VisibilityRuleSettings.h"
#include "TorvelCore/Organization/Tabs/TabSelection.h"
#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

std::string Visibility::visibilityHiddenReason(const std::string& sessionId) {
    const SessionSnapshot* card = host.cards().card(sessionId);
    // Orphaned child tasks are known only to the Claude integration, which does not name them yet.
    const std::set<std::string> orphanChildIds;
    // The rule settings are read on every call, so nothing here holds on to an earlier reading.
    return VisibilityPlacements::hiddenReason(sessionId, card, host.pinnedSessionIds().contains(sessionId),
                                              VisibilityRuleSettings::read(),
                                              orphanChildIds, HeadlessRun::isHeadless);
}

std::map<std::string, VisibilityPlacement> Visibility::visibilityPlacements() {
    VisibilityPlacements::Input placing;
    // Points into the store's own map instead of copying it, so the map must stay in place until
    // place returns.
    placing.sessions = &host.cards().sessionMap();
    placing.hidden = host.hiddenSessionIds();
    // Grouped from the very set stored above, so grouping and hidden cards cannot disagree within
    // one pass.
    placing.grouping = host.panelGroups(placing.hidden);
    placing.home = TorvelHome::current().path;
    placing.hiddenReason = [this](const std::string& id) { return visibilityHiddenReason(id); };
    placing.rows = host.rosterRowsBySession();
    placing.workspaceLabels = host.sessionWorkspaceLabels();
    placing.workspaceIdForLabel = host.workspaceIdForLabel();
    const PanelCardHomes& homes = host.cardHomes();
    placing.homes = &homes;
    // The conversation keys are fetched only when some card has a home by key; otherwise the field
    // keeps its default.
    if (!homes.byKey.empty()) placing.conversationKeys = host.panelConversationKeys();
    return VisibilityPlacements::place(placing);
}

void Visibility::writeVisibilityCensus() {
    VisibilityCensus::Input input;
    input.sessions = host.cards().sessionMap();
    input.placements = visibilityPlacements();
    const std::optional<std::string> tabs = SettingsStore::defaults()->stringForKey("panelTabSelection");
    const TabSelection selection = TabSelection::fromStorageString(tabs.value_or(""));
    // The fixed order decides the output, not the stored one: a selection of done and working is
    // listed as working, done.
    for (PanelTab tab : {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority}) {
        if (selection.contains(tab)) input.selectedTabs.emplace_back(PanelTabs::rawValue(tab));
    }
    input.claudeSignedOut = host.claudeStoreSignedOut();
    for (const auto& [id, kind] : host.claudechatKnownNotShown()) {
        // Any kind other than permission is written as a question.
        input.knownNotShown.push_back({id, kind == PromptKind::permission ? "permission" : "question"});
    }
    for (const auto& [key, record] : host.standingSweptSessions()) {
        input.swept.push_back({key, record.sessionId, record.source, record.pid});
    }
    // Stamped after the state is gathered, so the time is that of the finished reading.
    input.writtenAt = WallClock::now();
    VisibilityCensusWriter::write(VisibilityCensus::encode(input), SessionPersistence::directory());
}

} // namespace torvel
