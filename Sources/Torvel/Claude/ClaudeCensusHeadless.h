#pragma once

#include "Torvel/Claude/ClaudeCensusHeadlessHost.h"
#include "Torvel/Claude/ClaudeCensusHeadlessProcess.h"
#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <string>

namespace torvel {

// Headless Claude runs the agent list shows: each one is carried as an "Agent" row by the card of
// the session above it in the process tree. Nothing here is saved; the next list read refills it.
class ClaudeCensusHeadless {
public:
    static constexpr int maximumWalk = 64;
    static constexpr double rowRefreshSeconds = 30;

    // Keyed by the integration's census key of the record.
    std::map<std::string, ClaudeCensusHeadlessProcess> claudeCensusHeadlessProcesses;
    // Which card carries each run, by agent id.
    std::map<std::string, std::string> claudeCensusHeadlessParents;
    // Claude processes that send hooks of their own, so they are no one's headless child.
    std::map<std::int32_t, ProcessIdentity> claudeCensusHookProcesses;

    ClaudeCensusHeadless(ClaudeCensusHeadlessHost& host, const ClaudeChildProcessFacts& facts);

    // Whether the record is a headless run, which then gets no card.
    bool observeClaudeCensusHeadless(const ClaudeAgentList::Record& record, const std::string& key,
                                     const std::string& profile);
    void refreshClaudeCensusHeadlessSubagents(TimePoint now);
    // After a complete read of `profile`: runs of that profile neither seen headless in it nor
    // still alive are dropped.
    void pruneAfterCompleteRead(const std::string& profile, const std::set<std::string>& foundHeadless);
    void recordHookProcess(std::int32_t pid);

    static std::string agentIDOf(const ProcessIdentity& process);

private:
    std::optional<std::string> parentCardOf(std::int32_t ancestor, const std::set<std::string>& hidden) const;
    bool cardMatches(const SessionSnapshot& card, std::int32_t ancestor) const;
    void carry(const std::string& cardKey, const ClaudeCensusHeadlessProcess& run, TimePoint now);

    ClaudeCensusHeadlessHost& host;
    const ClaudeChildProcessFacts& facts;
};

} // namespace torvel
