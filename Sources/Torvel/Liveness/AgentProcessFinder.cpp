#include "Torvel/Liveness/AgentProcessFinder.h"

#include "TorvelCore/Liveness/AgentSignatures.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel::AgentProcessFinder {

ProcessIds findPids(std::string_view source, const std::optional<ProcessIds>& candidatePids) {
    if (source == "claude") return findClaudePids(candidatePids);
    if (source == "codex") return findCodexPids(candidatePids);
    const AgentSignature* signature = AgentSignatures::signature(source);
    if (!signature) return {};
    return ProcessSearch::findPids(signature->pathSubstrings, signature->argumentSubstrings, candidatePids);
}

std::optional<std::int32_t> findPidForCwd(const std::string& cwd, const std::optional<std::string>& source,
                                          const std::set<std::int32_t>& watchedElsewhere,
                                          const WorkingDirectory& workingDirectory) {
    if (!source) return std::nullopt;
    const std::optional<std::string> normalized = SessionSnapshot::normalizedSupportedSource(*source);
    if (!normalized) return std::nullopt;
    std::optional<std::int32_t> found;
    for (const std::int32_t pid : findPids(*normalized, std::nullopt)) {
        if (watchedElsewhere.contains(pid) || workingDirectory(pid) != cwd) continue;
        if (found) return std::nullopt;
        found = pid;
    }
    return found;
}

} // namespace torvel::AgentProcessFinder
