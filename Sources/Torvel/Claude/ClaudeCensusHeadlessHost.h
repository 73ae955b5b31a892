#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

// What the census of headless Claude runs asks of the store that holds the cards.
class ClaudeCensusHeadlessHost {
public:
    virtual ~ClaudeCensusHeadlessHost() = default;

    virtual bool claudeSourceEnabled() const = 0;
    virtual const std::map<std::string, SessionSnapshot>& headlessCensusCards() const = 0;
    virtual std::set<std::string> headlessCensusHiddenIds() const = 0;
    virtual std::int32_t headlessCensusOwnPid() const = 0;
    virtual void putHeadlessSubagent(const std::string& cardKey, const SubagentState& state) = 0;
    virtual void dropHeadlessSubagent(const std::string& cardKey, const std::string& agentId) = 0;
};

} // namespace torvel
