#pragma once

#include "Torvel/Claude/AgentListIdentityIndex.h"
#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/Claude/ClaudeAgentListCensusHost.h"
#include "Torvel/Claude/ClaudeCensusHeadless.h"
#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

struct DiscoveredSession;
struct SessionSnapshot;

// The store's Claude Code agent list (Claude/AppState+ClaudeAgentList.cpp): the census and its
// schedule (ClaudeAgentListCensus.h); the rules that need no store are in ClaudeAgentListRules.h.
class AppStateClaudeAgentList : public StoreTopic<AppStateClaudeAgentList> {
public:
    ClaudeAgentListCensus& claudeAgentList() { return *claudeAgentListCensus; }
    bool claudeAgentListActive() const { return claudeAgentListCensus->claudeAgentListActive; }
    bool claudeCensusFirstFlightLanded() const { return claudeAgentListCensus->claudeCensusFirstFlightLanded; }
    const std::set<std::string>& claudeCensusUnansweredProfiles() const {
        return claudeAgentListCensus->claudeCensusUnansweredProfiles;
    }
    int claudeCensusFinishedFlights() const { return claudeAgentListCensus->claudeCensusFinishedFlights; }
    void refreshClaudeAgentListIfDue() { claudeAgentListCensus->refreshClaudeAgentListIfDue(); }
    void stopClaudeAgentListDiscovery() { claudeAgentListCensus->stopClaudeAgentListDiscovery(); }
    // Whether Claude Code is switched on; tests replace it.
    std::function<bool()> claudeSourceIsEnabled;
    std::vector<std::string> claudeAgentListProfiles(const std::string& configured) const;
    void integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile, TimePoint now,
                                  bool firstRead);
    void withdrawUnconfirmedClaudeAgentListObservations(const std::string& profile,
                                                        const std::set<std::string>& confirmed);
    std::optional<HookEvent> claudeAgentListAdoptedEvent(const HookEvent& event);
    // The card a discovered Claude transcript belongs to, by the agent-list identity it carries.
    std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& session) const;
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionId) const;
    std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                          const std::string& sessionId) const;
    bool canJumpFromNativeListCard(const std::string& sessionId) const;
    std::optional<std::string> claudeAgentListAnswerHintKey(const std::string& sessionId) const;
    // What the Claude child rules see of other processes; tests put tables here.
    ClaudeChildProcessFacts claudeChildProcessFacts = ClaudeChildProcessFacts::system();
    // Headless runs the lists show, carried as rows of the cards above them (ClaudeCensusHeadless.h).
    ClaudeCensusHeadless& claudeCensusHeadless() { return *claudeCensusHeadlessState; }
    void refreshClaudeCensusHeadlessSubagents(TimePoint now) {
        claudeCensusHeadlessState->refreshClaudeCensusHeadlessSubagents(now);
    }
    std::vector<HerdrWitnessAgent> claudeAgentListRoster() const;

protected:
    void makeClaudeAgentListCensus();

private:
    bool claudeAgentListRecordMatches(const ClaudeAgentList::Record& record,
                                      const ClaudeAgentList::Identity& identity, const std::string& key,
                                      const SessionSnapshot& card, const std::string& profile) const;
    bool updateClaudeAgentListCard(const std::string& key, const ClaudeAgentList::Record& record,
                                   const std::string& profile, TimePoint now);
    // The cards by their identity's session id, for the hook events that may belong to one.
    AgentListIdentityIndex agentListIdentities;
    // The census and the headless rows hold the host: it goes after them.
    std::unique_ptr<ClaudeAgentListCensusHost> claudeAgentListHost;

public:
    std::unique_ptr<ClaudeAgentListCensus> claudeAgentListCensus;

private:
    std::unique_ptr<ClaudeCensusHeadless> claudeCensusHeadlessState;
};

} // namespace torvel
