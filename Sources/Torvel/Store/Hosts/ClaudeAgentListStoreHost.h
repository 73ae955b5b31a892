#pragma once

#include "Torvel/Claude/ClaudeAgentListCensusHost.h"

namespace torvel {

class AppState;

// The store as the agent-list census sees it.
class ClaudeAgentListStoreHost final : public ClaudeAgentListCensusHost {
public:
    explicit ClaudeAgentListStoreHost(AppState& store) : store(store) {}

    bool claudeSourceEnabled() const override;
    std::vector<std::string> claudeAgentListProfiles() const override;
    bool islandIsCollapsed() const override;
    void withdrawEveryClaudeAgentListCard() override;
    void integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile, TimePoint now,
                                  bool firstRead) override;
    void withdrawClaudeAgentListObservations(const std::string& profile, TimePoint now) override;
    void claudeAgentListFlightEnded() override;

private:
    AppState& store;
};

} // namespace torvel
