/*
 * Connects the agent-list census and its headless runs to AppState. Lists read for a profile come
 * in through integrateClaudeAgentList, and what they left behind is taken back for one profile or
 * for the whole list. Headless runs are written as subagents straight into cards that the store
 * already holds.
 */
#include "Torvel/Store/Hosts/ClaudeAgentListStoreHost.h"

#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Cards/CardSets.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include <algorithm>
#include <unistd.h>

namespace torvel {

bool ClaudeAgentListStoreHost::claudeSourceEnabled() const { return store.claudeSourceIsEnabled(); }

std::vector<std::string> ClaudeAgentListStoreHost::claudeAgentListProfiles() const {
    // The config directory is looked up at each call and handed to the store, which works out the
    // profiles from it.
    return store.claudeAgentListProfiles(ClaudeConfigPaths::configDir());
}

bool ClaudeAgentListStoreHost::islandIsCollapsed() const {
    // Only the collapsed kind counts; every other surface is taken as not collapsed.
    return store.surface().kind() == IslandSurface::Kind::collapsed;
}

void ClaudeAgentListStoreHost::withdrawEveryClaudeAgentListCard() {
    // The keys are collected first, because removing a card while walking the map would invalidate
    // the iterator in use. With a and c only on the list and b known otherwise, listOnly becomes
    // a, c and b stays.
    std::vector<std::string> listOnly;
    for (const auto& [key, card] : store.sessionMap()) {
        if (card.claudeAgentListOnly) listOnly.push_back(key);
    }
    for (const std::string& key : listOnly) store.removeSession(key, StatusRemovalReason::cardWithdrawn);
    // Folds and orphan tasks can be there even when no list-only card was, so they are tested
    // apart from the loop. No profile is named, as the whole list is going.
    if (!store.claudeChildFolds.claudeFoldedChildren.empty() || !store.claudeOrphanChildTasks().empty()) {
        store.withdrawClaudeChildFolds(std::nullopt);
    }
}

void ClaudeAgentListStoreHost::integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot,
                                                        const std::string& profile, TimePoint now, bool firstRead) {
    store.integrateClaudeAgentList(snapshot, profile, now, firstRead);
}

void ClaudeAgentListStoreHost::withdrawClaudeAgentListObservations(const std::string& profile, TimePoint now) {
    // The empty second argument confirms nothing, so no observation of this profile is spared on
    // that ground.
    store.withdrawUnconfirmedClaudeAgentListObservations(profile, {});
    // The folds of the profile are judged again without the list.
    const auto& folded = store.claudeChildFolds.claudeFoldedChildren;
    // Runs a pass only if this profile has at least one fold; folds of other profiles don't set it
    // off. The pass carries the profile's name and no findings. The folded reference isn't used
    // after the pass, which may change the map behind it.
    if (std::any_of(folded.begin(), folded.end(), [&](const auto& entry) { return entry.second.profile == profile; })) {
        ClaudeChildFoldPass empty;
        empty.profile = profile;
        store.finishClaudeChildFoldPass(empty, now);
    }
}

// The organisation's settle step waits on the census's first landed flight.
void ClaudeAgentListStoreHost::claudeAgentListFlightEnded() { store.settlePanelOrganizationMigrationIfReady(); }

const std::map<std::string, SessionSnapshot>& ClaudeAgentListStoreHost::headlessCensusCards() const {
    return store.sessionMap();
}

std::set<std::string> ClaudeAgentListStoreHost::headlessCensusHiddenIds() const { return store.cardSets().hiddenSessionIds(); }

std::int32_t ClaudeAgentListStoreHost::headlessCensusOwnPid() const { return ::getpid(); }

void ClaudeAgentListStoreHost::putHeadlessSubagent(const std::string& cardKey, const SubagentState& state) {
    // A card that has gone in the meantime is skipped and not created. An earlier state with the
    // same agentId is replaced, so putting the same agent twice leaves one entry with the later
    // state.
    const auto card = store.sessions().find(cardKey);
    if (card != store.sessions().end()) card->second.subagents.insert_or_assign(state.agentId, state);
}

void ClaudeAgentListStoreHost::dropHeadlessSubagent(const std::string& cardKey, const std::string& agentId) {
    const auto card = store.sessions().find(cardKey);
    // Erasing an agentId that isn't there has no effect, so a repeated drop changes nothing.
    if (card != store.sessions().end()) card->second.subagents.erase(agentId);
}

} // namespace torvel
