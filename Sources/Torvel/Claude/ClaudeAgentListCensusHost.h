#pragma once

#include "TorvelCore/Claude/ClaudeAgentListSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <string>
#include <vector>

namespace torvel {

// What the agent-list census asks of the store that holds the cards.
class ClaudeAgentListCensusHost {
public:
    virtual ~ClaudeAgentListCensusHost() = default;

    virtual bool claudeSourceEnabled() const = 0;
    // The profiles to read, primary first; the census's live profiles count among them.
    virtual std::vector<std::string> claudeAgentListProfiles() const = 0;
    virtual bool islandIsCollapsed() const = 0;

    // Claude Code was switched off: every card that only the list made goes, and the child folds with it.
    virtual void withdrawEveryClaudeAgentListCard() = 0;
    virtual void integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile,
                                          TimePoint now, bool firstRead) = 0;
    // A read failed: what only the list said about the profile's cards is taken back.
    virtual void withdrawClaudeAgentListObservations(const std::string& profile, TimePoint now) = 0;
    // A flight ended: the organisation's settle step may now have what it waits for.
    virtual void claudeAgentListFlightEnded() = 0;
};

} // namespace torvel
