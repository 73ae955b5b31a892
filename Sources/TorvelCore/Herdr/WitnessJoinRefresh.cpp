/*
 * Walks a map of session snapshots once and collects what their captured environments say of
 * herdr, with separate tests for the sockets and the panes.
 */
#include "TorvelCore/Herdr/WitnessJoinRefresh.h"

#include "TorvelCore/Jump/HerdrSocketDiscovery.h"

namespace torvel {

WitnessJoinRefresh WitnessJoinRefresh::of(const std::map<std::string, SessionSnapshot>& sessions,
                                          const std::function<bool(const SessionSnapshot&)>& isClaudeDesktopHosted) {
    WitnessJoinRefresh refresh;
    const std::string socketKey(HerdrSocketDiscovery::environmentKey);
    for (const auto& [id, session] : sessions) {
        const auto& environment = session.capturedEnvironment;
        if (environment.empty()) continue;
        if (environment.contains(socketKey)) refresh.socketEnvironments.push_back(environment);
        const auto pane = environment.find("HERDR_PANE_ID");
        // An empty pane id is left out, and a hosted session can still have added its environment
        // above.
        if (pane != environment.end() && !pane->second.empty() && !isClaudeDesktopHosted(session))
            refresh.capturedPanes.emplace(id, pane->second);
    }
    return refresh;
}

} // namespace torvel
