/*
 * Keeps the orphan marks and the remembered answers about child processes. The marks change only
 * through methods that report whether anything changed, so a caller can notify just then. The memo
 * maps are filled elsewhere, and pruneMemos drops the entries whose process no longer answers as
 * the same generation.
 */
#include "Torvel/Claude/ClaudeChildFolds.h"

namespace torvel {

bool ClaudeChildFolds::markOrphanChildTask(const std::string& childKey,
                                           const std::optional<std::string>& parentSessionID) {
    const auto found = orphans.find(childKey);
    const std::optional<std::string> current =
        found == orphans.end() ? std::nullopt : std::optional<std::string>(found->second);
    if (current == parentSessionID) return false;
    // With no parent given, the test above has shown that a mark exists, so found can be erased.
    if (parentSessionID) orphans.insert_or_assign(childKey, *parentSessionID);
    else orphans.erase(found);
    return true;
}

bool ClaudeChildFolds::keepOrphansOf(const std::function<bool(const std::string& childKey)>& stays) {
    return std::erase_if(orphans, [&](const auto& entry) { return !stays(entry.first); }) > 0;
}

bool ClaudeChildFolds::clearOrphans() {
    const bool had = !orphans.empty();
    orphans.clear();
    return had;
}

std::string ClaudeChildFolds::parkedJobLinkKey(const std::string& profile, const std::string& jobID) {
    // The NUL keeps the parts apart: "a" with "bc" and "ab" with "c" give different keys.
    std::string key = profile;
    key.push_back('\0');
    return key + jobID;
}

void ClaudeChildFolds::pruneMemos(const ClaudeChildProcessFacts& facts) {
    const auto stillThat = [&](const ClaudeChildLink::ProcessGeneration& process) {
        return facts.links.live(process.pid) == process;
    };
    std::erase_if(claudePrintChildLinks, [&](const auto& entry) { return !stillThat(entry.second.child); });
    std::erase_if(claudeBackgroundJobProcesses, [&](const auto& entry) { return !stillThat(entry.second.process); });
    std::erase_if(claudeParkedJobLinks, [&](const auto& entry) { return !stillThat(entry.second.child); });
}

} // namespace torvel
