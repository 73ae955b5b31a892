#include "TorvelCore/Discovery/CopilotDiscovery.h"

#include "TorvelCore/Copilot/CopilotSessionEvents.h"
#include "TorvelCore/Discovery/AgentProcessNeedles.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Transcripts/SessionFileSearch.h"

#include <filesystem>
#include <set>
#include <system_error>

namespace torvel::CopilotDiscovery {

std::vector<DiscoveredSession> findActiveCopilotSessions(const std::optional<std::vector<std::int32_t>>& candidatePids,
                                                         const DiscoveryHost& host) {
    const std::vector<std::int32_t> pids = AgentProcessNeedles::copilot().matchingPids(candidatePids);
    const std::string base = host.home.path + "/" + std::string(CopilotSessionEvents::stateFolder);
    std::error_code error;
    if (pids.empty() || !std::filesystem::is_directory(base, error)) return {};
    const TimePoint now = host.clock();
    std::set<std::string> claimed;
    std::vector<DiscoveredSession> found;
    for (const std::int32_t pid : pids) {
        const std::optional<std::string> cwd = DiscoveryRules::usableWorkingDirectory(host.workingDirectory(pid));
        if (!cwd) continue;
        std::optional<DatedFile> events;
        if (const std::optional<std::string> held = CopilotSessionEvents::sessionHeldBy(base, pid)) {
            // The session its process holds is running, however long it has been quiet; one it has
            // not logged yet shows nothing.
            const std::optional<TimePoint> modified = SessionFileSearch::modificationDate(*held);
            if (!modified) continue;
            events = DatedFile{*held, *modified};
        } else {
            const std::optional<TimePoint> started = host.startTime(pid);
            events = CopilotSessionEvents::findRecentCopilotSession(base, *cwd, started);
            // The newest match alone speaks for the process; an older one is another run's.
            if (!events || !DiscoveryRules::isWithinHorizon(events->modified, now, DiscoveryRules::horizonFor(started))) {
                continue;
            }
        }
        std::string sessionId = std::filesystem::path(events->path).parent_path().filename().string();
        if (sessionId.empty() || !claimed.insert(sessionId).second) continue;
        RecentTranscript recent = CopilotSessionEvents::readRecentFromCopilotTranscript(events->path);
        DiscoveredSession session;
        session.sessionId = std::move(sessionId);
        session.cwd = *cwd;
        session.model = std::move(recent.model);
        session.pid = pid;
        session.modifiedAt = events->modified;
        session.recentMessages = std::move(recent.messages);
        session.source = "copilot";
        found.push_back(std::move(session));
    }
    return found;
}

} // namespace torvel::CopilotDiscovery
