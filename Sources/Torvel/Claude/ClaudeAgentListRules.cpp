/*
 * Answers questions about profiles, about the processes behind list identities and about where a
 * waiting card is answered, from the arguments and the running system. Folders go through one
 * normaliser, with the home folder's ".claude" standing in for an empty setting, so profiles can
 * be compared as text. The system hands out pids again, so the identity checks also compare start
 * times where these are known. The log and the probe are each built once and then shared.
 */
#include "Torvel/Claude/ClaudeAgentListRules.h"

#include "Torvel/Claude/SystemClaudeAgentListProbe.h"
#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <csignal>
#include <unistd.h>

namespace torvel::ClaudeAgentListRules {

const Log& nativeListLog() {
    static const Log log("claude-agent-list");
    return log;
}

// Zero and negative pids are refused first, because kill would take them as process groups.
bool answersSignalZero(std::int32_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

std::shared_ptr<const ClaudeAgentListProbe> sharedClaudeAgentListProbe() {
    static const std::shared_ptr<const ClaudeAgentListProbe> probe = [] {
        auto system = std::make_shared<SystemClaudeAgentListProbe>();
        system->environment = ProcessEnvironment::current();
        return system;
    }();
    return probe;
}

std::set<std::string> liveClaudeProfiles() {
    const ProcessReader reader;
    const std::string home = TorvelHome::current().path;
    std::set<std::string> profiles;
    for (const std::int32_t pid : findClaudePids()) {
        // The app's own children (the list probe, usage asks) are not the user's Claude Code.
        if (pid >= 1 && reader.parentPID(pid) == ::getpid()) continue;
        // A process whose environment can't be read is left out, rather than counted under the
        // default folder.
        const auto environment = reader.environment(pid);
        if (!environment) continue;
        const auto configured = environment->find("CLAUDE_CONFIG_DIR");
        const std::string folder =
            configured != environment->end() && !configured->second.empty() ? configured->second : home + "/.claude";
        if (std::optional<std::string> profile = ClaudeConfigPaths::normalized(folder, home)) profiles.insert(*profile);
    }
    return profiles;
}

std::optional<std::string> nativeListProfile(const std::optional<std::string>& folder) {
    if (!folder) return std::nullopt;
    const std::string home = TorvelHome::current().path;
    return ClaudeConfigPaths::normalized(folder->empty() ? home + "/.claude" : *folder, home);
}

bool claudeAgentListIdentityIsStale(const SessionSnapshot& card) {
    // A card without a list identity or a folder has nothing to compare, and one that only the
    // list made is never stale.
    if (card.claudeAgentListOnly || !card.claudeAgentListIdentity || !card.claudeStore) return false;
    const std::optional<std::string> profile = nativeListProfile(card.claudeStore);
    return profile && *profile != card.claudeAgentListIdentity->profile;
}

bool claudeAgentListIdentityProcessIsGone(const ClaudeAgentList::Identity& identity) {
    // Without both a pid and a start nothing can be proved, so the process is not called gone.
    if (!identity.pid || !identity.startedAt) return false;
    if (!answersSignalZero(*identity.pid)) return true;
    const std::optional<TimePoint> start = getProcessStartTime(*identity.pid);
    // A process that began after the listed start has taken over the pid: listed 100 and running
    // since 250 means gone, running since 90 does not. An unreadable start also counts as not
    // gone.
    return start && *start > *identity.startedAt;
}

bool censusProcess(const std::optional<ClaudeAgentList::Identity>& identity, const ProcessIdentity& process) {
    if (!identity || !identity->pid || *identity->pid != process.pid) return false;
    // With no listed start the pid alone decides; with one, a process of unknown start is refused.
    if (!identity->startedAt) return true;
    if (!process.startTime) return false;
    return *identity->startedAt >= *process.startTime;
}

bool claudeAgentListUUIDRunsInTwoPlaces(
    const std::string& sessionId, const std::map<std::string, ClaudeAgentListCensus::SessionProcesses>& census,
    const std::vector<HerdrWitnessAgent>& roster) {
    // A set, so pid 42 listed under two profiles counts once, while 42 and 57 count as two places.
    std::set<std::int32_t> pids;
    for (const auto& [profile, sessions] : census) {
        if (const auto found = sessions.find(sessionId); found != sessions.end()) {
            pids.insert(found->second.begin(), found->second.end());
        }
    }
    if (pids.size() > 1) return true;
    std::set<std::string> panes;
    for (const HerdrWitnessAgent& agent : roster) {
        if (agent.sessionID == sessionId) panes.insert(agent.paneID);
    }
    return panes.size() > 1;
}

std::optional<std::string> claudeAgentListAnswerHintKey(const SessionSnapshot& card, bool canJump) {
    // The hint is for a card whose wait is known from the list alone: an open prompt, a possible
    // jump or an unseen failure rules it out.
    if (!card.claudeAgentListOnly || card.status != AgentActivity::needsInput ||
        card.claudeAgentListActivity != ClaudeAgentList::Activity::waiting || !card.openPrompts.empty() || canJump ||
        card.holdsUnseenFailure()) {
        return std::nullopt;
    }
    return card.claudeAgentListBackground ? "claude_list_agent_view_hint" : "claude_list_answer_hint";
}

} // namespace torvel::ClaudeAgentListRules
