/*
 * Finds the processes of an agent and, for a batch of folder searches, the one process that works
 * in each folder. findPidsForCwds lists an agent's processes through findPids and narrows them by
 * working directory. Both lookups are remembered for the length of one call, and answers come back
 * in the order of the searches.
 */
#include "Torvel/Liveness/AgentProcessFinder.h"

#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Liveness/AgentSignatures.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>

namespace torvel::AgentProcessFinder {

ProcessIds findPids(std::string_view source, const std::optional<ProcessIds>& candidatePids) {
    if (source == "claude") return findClaudePids(candidatePids);
    if (source == "codex") return findCodexPids(candidatePids);
    if (source == "cline") return findClinePids(candidatePids);
    // Other agents are found by their signature of paths, arguments and titles; a source without
    // one gives no pids.
    const AgentSignature* signature = AgentSignatures::signature(source);
    if (!signature) return {};
    return ProcessSearch::findPids(signature->pathSubstrings, signature->argumentSubstrings, candidatePids,
                                   signature->processTitles);
}

std::vector<std::optional<std::int32_t>> findPidsForCwds(const std::vector<FolderSearch>& searches,
                                                         const WorkingDirectory& workingDirectory) {
    std::map<std::string, ProcessIds, std::less<>> agentPids;
    std::map<std::int32_t, std::optional<std::string>> folders;
    // The returned reference stays good while more folders are added, since map insertions leave
    // existing elements in place.
    const auto folderOf = [&](std::int32_t pid) -> const std::optional<std::string>& {
        const auto known = folders.find(pid);
        return known != folders.end() ? known->second : folders.emplace(pid, workingDirectory(pid)).first->second;
    };
    std::vector<std::optional<std::int32_t>> answers;
    answers.reserve(searches.size());
    for (const FolderSearch& search : searches) {
        const std::optional<std::string> normalized =
            search.source ? SessionSnapshot::normalizedSupportedSource(*search.source) : std::nullopt;
        if (!normalized) {
            // An empty answer keeps the answers aligned with the searches.
            answers.emplace_back();
            continue;
        }
        auto listed = agentPids.find(*normalized);
        if (listed == agentPids.end()) listed = agentPids.emplace(*normalized, findPids(*normalized, std::nullopt)).first;
        std::optional<std::int32_t> found;
        bool ambiguous = false;
        for (const std::int32_t pid : listed->second) {
            // Two matches give no answer: with pids 10 and 20 both in the folder the result is
            // empty, but if 10 is watched elsewhere it is 20.
            if (search.watchedElsewhere.contains(pid) || folderOf(pid) != search.cwd) continue;
            if (found) {
                ambiguous = true;
                break;
            }
            found = pid;
        }
        answers.push_back(ambiguous ? std::nullopt : found);
    }
    return answers;
}

} // namespace torvel::AgentProcessFinder
