/*
 * Finds the environment witnessed by a Codex process or its ancestors and attaches it to the
 * scanned session. withInheritedEnvironments selects the sessions and hands each pid to
 * walkedInheritedEnvironment, which asks the memo before it walks through the host's callbacks.
 * Only misses enter the memo, so a process whose environment was found is walked again on the next
 * call.
 */
#include "Torvel/Discovery/InheritedEnvironments.h"

#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTable.h"

#include <unistd.h>

namespace torvel::InheritedEnvironments {

InheritedEnvironmentWalkMemo& inheritedEnvironmentWalkMisses() {
    // Allocated once and never deleted, so a thread still walking at exit cannot meet a destroyed
    // memo.
    static auto* const memo = new InheritedEnvironmentWalkMemo();
    return *memo;
}

InheritedEnvironmentWalk::Host systemWalkHost() {
    static const ProcessReader* const processes = new ProcessReader();
    InheritedEnvironmentWalk::Host host;
    host.executablePath = [](std::int32_t pid) { return ProcessTable::reader().executablePath(pid); };
    host.environment = [](std::int32_t pid) { return processes->environment(pid); };
    host.parentPid = defaultProcessParentOf();
    host.isOwnAppServerChild = [](std::int32_t pid) { return CodexAppServerChildren::contains(pid); };
    host.ownPid = static_cast<std::int32_t>(::getpid());
    return host;
}

std::optional<Environment> walkedInheritedEnvironment(std::int32_t pid, std::optional<TimePoint> startTime,
                                                      bool memoiseMiss, InheritedEnvironmentWalkMemo& memo,
                                                      const InheritedEnvironmentWalk::Host& host) {
    // The start time goes into the key beside the pid, since a later process can reuse the pid
    // alone.
    const std::string key = InheritedEnvironmentWalk::missKey(pid, startTime);
    // A remembered miss ends the lookup even when `memoiseMiss` is false; that flag governs only
    // the insert below.
    if (memo.contains(key)) return std::nullopt;
    if (std::optional<Environment> found = InheritedEnvironmentWalk::liveCodexAncestorEnvironmentWitness(pid, host)) {
        return found;
    }
    if (memoiseMiss) memo.insert(key);
    return std::nullopt;
}

std::vector<DiscoveredSession> withInheritedEnvironments(
    std::vector<DiscoveredSession> sessions, const std::set<std::string>& skipping, const std::set<std::string>& reAsking,
    InheritedEnvironmentWalkMemo& memo, const InheritedEnvironmentWalk::Host& host,
    const std::function<std::optional<TimePoint>(std::int32_t pid)>& startTimeOf) {
    for (DiscoveredSession& session : sessions) {
        if (session.source != "codex" || skipping.contains(session.sessionId)) continue;
        if (!session.pid || *session.pid < 1) continue;
        // Assigned on a miss too, so an environment the session already carried is replaced by
        // none.
        session.inheritedEnvironment = walkedInheritedEnvironment(*session.pid, startTimeOf(*session.pid),
                                                                  !reAsking.contains(session.sessionId), memo, host);
    }
    return sessions;
}

} // namespace torvel::InheritedEnvironments
