#pragma once

#include "Torvel/Claude/ClaudeChildFoldPass.h"
#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "TorvelCore/Claude/ClaudeChildLinkParent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// The print-child rule's answer for one process incarnation.
struct ClaudePrintChildLinkMemo {
    ClaudeChildLink::ProcessGeneration child;
    std::optional<ClaudeChildLink::Parent> link;
};

// Whether one process incarnation is a Claude Code background job.
struct ClaudeBackgroundJobMemo {
    ClaudeChildLink::ProcessGeneration process;
    bool background = false;
    bool notParked = false;   // its registry entry says it was not parked
    bool spareBorn = false;   // the agent view started it as a spare
};

// Which child runs of Claude Code sessions are folded into their parents' cards, and the
// answers about child processes remembered per incarnation. In memory only.
class ClaudeChildFolds {
public:
    std::map<std::string, ClaudeChildFoldPass::Fold> claudeFoldedChildren;   // by child key
    // By profile, NUL and job id.
    std::map<std::string, ClaudeChildLink::Parent> claudeParkedJobLinks;
    std::map<std::int32_t, ClaudePrintChildLinkMemo> claudePrintChildLinks;
    std::map<std::int32_t, ClaudeBackgroundJobMemo> claudeBackgroundJobProcesses;

    // Child cards whose parent session is gone, with that session's id.
    const std::map<std::string, std::string>& claudeOrphanChildTasks() const { return orphans; }
    // Whether the marks changed; an absent parent takes the mark away.
    bool markOrphanChildTask(const std::string& childKey, const std::optional<std::string>& parentSessionID);
    // Whether a mark went.
    bool keepOrphansOf(const std::function<bool(const std::string& childKey)>& stays);
    bool clearOrphans();

    static std::string parkedJobLinkKey(const std::string& profile, const std::string& jobID);

    // Memos whose process generation is gone are dropped.
    void pruneMemos(const ClaudeChildProcessFacts& facts);

private:
    std::map<std::string, std::string> orphans;
};

} // namespace torvel
