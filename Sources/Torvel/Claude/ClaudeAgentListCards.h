#pragma once

#include "Torvel/Claude/AgentListIdentityIndex.h"
#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/Claude/ClaudeAgentListCensusHost.h"
#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Claude/ClaudeCensusHeadless.h"
#include "Torvel/Claude/ClaudeCensusHeadlessHost.h"
#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class ClaudeAgentListCardsHost;
struct DiscoveredSession;
struct SessionSnapshot;

// The cards Claude Code's agent list makes and carries: the census and its schedule
// (ClaudeAgentListCensus.h) and the headless rows (ClaudeCensusHeadless.h), each over this
// component; the rules that need no cards are in ClaudeAgentListRules.h.
class ClaudeAgentListCards final : public ClaudeAgentListLinks,
                                   private ClaudeAgentListCensusHost,
                                   private ClaudeCensusHeadlessHost {
public:
    explicit ClaudeAgentListCards(ClaudeAgentListCardsHost& host);
    ~ClaudeAgentListCards() override;
    ClaudeAgentListCards(const ClaudeAgentListCards&) = delete;
    ClaudeAgentListCards& operator=(const ClaudeAgentListCards&) = delete;

    ClaudeAgentListCensus& census() { return claudeAgentListCensus; }
    const ClaudeAgentListCensus& census() const { return claudeAgentListCensus; }
    bool claudeAgentListActive() const { return claudeAgentListCensus.claudeAgentListActive; }
    bool claudeCensusFirstFlightLanded() const { return claudeAgentListCensus.claudeCensusFirstFlightLanded; }
    const std::set<std::string>& claudeCensusUnansweredProfiles() const {
        return claudeAgentListCensus.claudeCensusUnansweredProfiles;
    }
    int claudeCensusFinishedFlights() const { return claudeAgentListCensus.claudeCensusFinishedFlights; }
    void startClaudeAgentListDiscovery() { claudeAgentListCensus.startClaudeAgentListDiscovery(); }
    void refreshClaudeAgentListIfDue() override { claudeAgentListCensus.refreshClaudeAgentListIfDue(); }
    void stopClaudeAgentListDiscovery() { claudeAgentListCensus.stopClaudeAgentListDiscovery(); }
    // Whether Claude Code is switched on; tests replace it.
    std::function<bool()> claudeSourceIsEnabled;
    std::vector<std::string> claudeAgentListProfiles(const std::string& configured) const;
    void integrateClaudeAgentList(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile, TimePoint now,
                                  bool firstRead) override;
    void withdrawUnconfirmedClaudeAgentListObservations(const std::string& profile,
                                                        const std::set<std::string>& confirmed);
    std::optional<HookEvent> claudeAgentListAdoptedEvent(const HookEvent& event) override;
    // The card a discovered Claude transcript belongs to, by the agent-list identity it carries.
    std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& session) const override;
    std::set<std::string> claudeAgentListCarrierKeys(const std::string& sessionId) const override;
    std::optional<std::string> claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                          const std::string& sessionId) const override;
    bool canJumpFromNativeListCard(const std::string& sessionId) const override;
    std::optional<std::string> claudeAgentListAnswerHintKey(const std::string& sessionId) const override;
    // What the Claude child rules see of other processes; tests put tables here.
    ClaudeChildProcessFacts claudeChildProcessFacts = ClaudeChildProcessFacts::system();
    const ClaudeChildProcessFacts& childProcessFacts() const override { return claudeChildProcessFacts; }
    // Headless runs the lists show, carried as rows of the cards above them (ClaudeCensusHeadless.h).
    ClaudeCensusHeadless& claudeCensusHeadless() { return headless; }
    const ClaudeCensusHeadless& claudeCensusHeadless() const { return headless; }
    void refreshClaudeCensusHeadlessSubagents(TimePoint now) override {
        headless.refreshClaudeCensusHeadlessSubagents(now);
    }
    std::vector<HerdrWitnessAgent> claudeAgentListRoster() const;

private:
    // The census's and the headless rows' side.
    bool claudeSourceEnabled() const override;
    std::vector<std::string> claudeAgentListProfiles() const override;
    bool islandIsCollapsed() const override;
    void withdrawEveryClaudeAgentListCard() override;
    void withdrawClaudeAgentListObservations(const std::string& profile, TimePoint now) override;
    void claudeAgentListFlightEnded() override;
    const std::map<std::string, SessionSnapshot>& headlessCensusCards() const override;
    std::set<std::string> headlessCensusHiddenIds() const override;
    std::int32_t headlessCensusOwnPid() const override;
    void putHeadlessSubagent(const std::string& cardKey, const SubagentState& state) override;
    void dropHeadlessSubagent(const std::string& cardKey, const std::string& agentId) override;

    bool claudeAgentListRecordMatches(const ClaudeAgentList::Record& record,
                                      const ClaudeAgentList::Identity& identity, const std::string& key,
                                      const SessionSnapshot& card, const std::string& profile) const;
    bool updateClaudeAgentListCard(const std::string& key, const ClaudeAgentList::Record& record,
                                   const std::string& profile, TimePoint now);

    ClaudeAgentListCardsHost& host;
    // The cards by their identity's session id, for the hook events that may belong to one.
    AgentListIdentityIndex agentListIdentities;
    ClaudeAgentListCensus claudeAgentListCensus{*this};
    ClaudeCensusHeadless headless{*this, claudeChildProcessFacts};
};

} // namespace torvel
