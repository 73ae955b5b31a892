#include "Torvel/Store/Hosts/ClaudeAgentListStoreHost.h"

#include "Torvel/Store/AppState.h"
#include "TorvelCore/AccountUsage/ClaudeConfigPaths.h"

namespace torvel {

bool ClaudeAgentListStoreHost::claudeSourceEnabled() const { return store.claudeSourceIsEnabled(); }

std::vector<std::string> ClaudeAgentListStoreHost::claudeAgentListProfiles() const {
    return store.claudeAgentListProfiles(ClaudeConfigPaths::configDir());
}

bool ClaudeAgentListStoreHost::islandIsCollapsed() const {
    return store.surface().kind() == IslandSurface::Kind::collapsed;
}

void ClaudeAgentListStoreHost::withdrawEveryClaudeAgentListCard() {
    std::vector<std::string> listOnly;
    for (const auto& [key, card] : store.sessionMap()) {
        if (card.claudeAgentListOnly) listOnly.push_back(key);
    }
    for (const std::string& key : listOnly) store.removeSession(key, StatusRemovalReason::cardWithdrawn);
}

void ClaudeAgentListStoreHost::integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot,
                                                        const std::string& profile, TimePoint now, bool firstRead) {
    store.integrateClaudeAgentList(snapshot, profile, now, firstRead);
}

void ClaudeAgentListStoreHost::withdrawClaudeAgentListObservations(const std::string& profile, TimePoint) {
    store.withdrawUnconfirmedClaudeAgentListObservations(profile, {});
}

// The organisation's settle step waits on the census's first landed flight.
void ClaudeAgentListStoreHost::claudeAgentListFlightEnded() { store.settlePanelOrganizationMigrationIfReady(); }

} // namespace torvel
