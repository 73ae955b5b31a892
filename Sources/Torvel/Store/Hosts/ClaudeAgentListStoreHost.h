/*
 * Declares one object that serves two interfaces, the agent-list census's and its headless runs',
 * over a single AppState. The first group of overrides takes lists in and withdraws them; the
 * second reads the cards and edits the subagents on them.
 */
#pragma once

#include "Torvel/Claude/ClaudeAgentListCensusHost.h"
#include "Torvel/Claude/ClaudeCensusHeadlessHost.h"

namespace torvel {

class AppState;

// The store as the agent-list census and its headless runs see it.
class ClaudeAgentListStoreHost final : public ClaudeAgentListCensusHost, public ClaudeCensusHeadlessHost {
public:
    // Keeps a reference only, so the AppState must outlive the host.
    explicit ClaudeAgentListStoreHost(AppState& store) : store(store) {}

    bool claudeSourceEnabled() const override;
    std::vector<std::string> claudeAgentListProfiles() const override;
    bool islandIsCollapsed() const override;
    // Goes across all profiles, while withdrawClaudeAgentListObservations keeps to the one it is
    // given.
    void withdrawEveryClaudeAgentListCard() override;
    void integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile, TimePoint now,
                                  bool firstRead) override;
    void withdrawClaudeAgentListObservations(const std::string& profile, TimePoint now) override;
    void claudeAgentListFlightEnded() override;

    const std::map<std::string, SessionSnapshot>& headlessCensusCards() const override;
    std::set<std::string> headlessCensusHiddenIds() const override;
    // The id of the running process itself, not of a card or an agent.
    std::int32_t headlessCensusOwnPid() const override;
    void putHeadlessSubagent(const std::string& cardKey, const SubagentState& state) override;
    void dropHeadlessSubagent(const std::string& cardKey, const std::string& agentId) override;

private:
    AppState& store;
};

} // namespace torvel
