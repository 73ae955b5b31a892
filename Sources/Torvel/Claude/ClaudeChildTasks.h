#pragma once

#include "Torvel/Claude/ClaudeChildFolds.h"
#include "Torvel/Claude/ClaudeParkedJobVerdict.h"
#include "Torvel/Claude/ClaudePrintChildVerdict.h"
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class ClaudeChildTasksHost;

// Claude Code's child tasks: print children and parked background jobs fold into their parents'
// cards, and a child whose parent is gone keeps its card, marked. What is folded and the answers
// about child processes are `folds` (ClaudeChildFolds.h).
class ClaudeChildTasks {
public:
    explicit ClaudeChildTasks(ClaudeChildTasksHost& host) : host(host) {}

    ClaudeChildFolds folds;
    const std::map<std::string, std::string>& claudeOrphanChildTasks() const { return folds.claudeOrphanChildTasks(); }
    std::set<std::string> orphanChildTaskIds() const;
    void markOrphanChildTask(const std::string& childKey, const std::optional<std::string>& parentSessionID);
    void finishClaudeChildFoldPass(const ClaudeChildFoldPass& pass, TimePoint now);
    void withdrawClaudeChildFolds(const std::optional<std::string>& profile);
    // The hook's own process, from 2 up.
    static std::optional<std::int32_t> claudeChildHookPid(const HookEvent& event);
    bool claudeHookProcessIsBackgroundJob(std::int32_t pid);
    ClaudePrintChildVerdict claudePrintChildLink(std::int32_t pid, const HookEvent* event,
                                                 const std::optional<std::string>& entrypoint);
    std::optional<std::string> claudeChildParentCard(const std::string& sessionID,
                                                     const ClaudeChildLink::ProcessGeneration& process,
                                                     const std::optional<std::string>& profile,
                                                     const std::set<std::string>* censusSessionIDs) const;
    // The child's event re-addressed to its parent's card, with the child's own payload inside.
    static std::optional<HookEvent> foldedChildEvent(const HookEvent& event, const std::string& onto,
                                                     const std::string& childId, const std::string& agentType);
    bool claudeChildCardIsAsking(const std::string& key) const;
    std::optional<HookEvent> claudeParkedJobFoldedEvent(const HookEvent& event);
    std::optional<HookEvent> claudeChildFoldedEvent(const HookEvent& event);
    bool claudeAgentViewSpareEvent(const HookEvent& event);
    void foldedChildEventDoor(const HookEvent& event);
    void foldClaudeChildCard(const std::string& childKey, const std::string& parentKey, const std::string& agentType);
    // The text key of the hint a card shows while it waits on a child task's ask.
    std::optional<std::string> childTaskWaitHintKey(const std::string& sessionId) const;
    // Restored print-child cards fold into their parents; true when anything changed.
    bool foldRestoredClaudeChildCards();
    // The discovered session is a child whose parent has a card: it gets none.
    bool claudeDiscoveredChildFolds(const DiscoveredSession& session);
    // `existing`: the record's cards, ascending; the pass takes the fold of a parked job.
    ClaudeParkedJobVerdict claudeParkedJobVerdict(const ClaudeAgentList::Record& record, const std::string& profile,
                                                  const std::vector<std::string>& existing, ClaudeChildFoldPass& pass);

private:
    ClaudeChildTasksHost& host;
};

} // namespace torvel
