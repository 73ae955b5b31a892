#pragma once

#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/Claude/ClaudeAgentListProbe.h"
#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The rules of Claude Code's agent lists that need no store: profiles, identities and the
// processes behind them.
namespace torvel::ClaudeAgentListRules {

// The log of the agent-list rules and of the store's side of them.
const Log& nativeListLog();
// Signal 0 reaches the process.
bool answersSignalZero(std::int32_t pid);
// The one probe and live-profile reader of the whole app, made on first use.
std::shared_ptr<const ClaudeAgentListProbe> sharedClaudeAgentListProbe();
// The profiles of running Claude processes other than this app's own children. Any thread.
std::set<std::string> liveClaudeProfiles();
// A card's or a payload's Claude folder as a profile; empty text is the home folder's ".claude".
std::optional<std::string> nativeListProfile(const std::optional<std::string>& folder);
// The card's list identity names another profile than the folder the card now reports.
bool claudeAgentListIdentityIsStale(const SessionSnapshot& card);
bool claudeAgentListIdentityProcessIsGone(const ClaudeAgentList::Identity& identity);
// The identity's process is this one: the same pid, started no later than the identity says.
bool censusProcess(const std::optional<ClaudeAgentList::Identity>& identity, const ProcessIdentity& process);
// More than one process, or more than one herdr pane, runs the session.
bool claudeAgentListUUIDRunsInTwoPlaces(
    const std::string& sessionId, const std::map<std::string, ClaudeAgentListCensus::SessionProcesses>& census,
    const std::vector<HerdrWitnessAgent>& roster);
// The text key of the caption that says where to answer a card that waits only in the list.
std::optional<std::string> claudeAgentListAnswerHintKey(const SessionSnapshot& card, bool canJump);

} // namespace torvel::ClaudeAgentListRules
