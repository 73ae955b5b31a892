#pragma once

#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

struct DiscoveredSession;

// What the rest of the store asks of the cards Claude Code's agent list makes, reached as
// `store.claudeAgentListLinks()`: which card an event, a transcript or a carrier belongs to,
// what such a card can do, the process facts the child rules read, and the refreshes the store
// sets off. What a caller includes, so it does not rebuild with the census's own work;
// `ClaudeAgentListCards` is the one implementation.
class ClaudeAgentListLinks {
public:
    // The event as the agent-list card it belongs to takes it; none when it belongs to none.
    virtual std::optional<HookEvent> claudeAgentListAdoptedEvent(const HookEvent& event) = 0;
    // The card a discovered Claude transcript belongs to, by the agent-list identity it carries.
    virtual std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& session) const = 0;
    virtual std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionId) const = 0;
    virtual std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                                  const std::string& sessionId) const = 0;
    virtual bool canJumpFromNativeListCard(const std::string& sessionId) const = 0;
    virtual std::optional<std::string> claudeAgentListAnswerHintKey(const std::string& sessionId) const = 0;
    // What the Claude child rules see of other processes.
    virtual const ClaudeChildProcessFacts& childProcessFacts() const = 0;
    virtual void refreshClaudeAgentListIfDue() = 0;
    virtual void refreshClaudeCensusHeadlessSubagents(TimePoint now) = 0;

protected:
    ~ClaudeAgentListLinks() = default;
};

} // namespace torvel
