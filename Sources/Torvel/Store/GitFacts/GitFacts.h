#pragma once

#include "Torvel/Git/GitFactsReader.h"
#include "Torvel/Store/GitFacts/GitProbeRuns.h"
#include "Torvel/Store/GitFacts/GitProbes.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

class GitFactsHost;

// The store's git facts: each card's branch, worktree and repository facts, probed off the main
// thread.
class GitFacts {
public:
    explicit GitFacts(GitFactsHost& host) : host(host) {}

    static constexpr double gitBranchRetrySeconds = GitProbes::branchRetrySeconds;
    static constexpr double expandProbeIntervalSeconds = GitProbes::expandIntervalSeconds;
    static constexpr double expandProbeFreshnessSeconds = GitProbes::expandFreshnessSeconds;
    static constexpr std::size_t expandProbeBudget = GitProbes::expandBudget;

private:
    GitFactsHost& host;
    // Declared ahead of the members below that are bound to it.
    GitProbes gitProbes;

public:
    // What the driver's hooks ask: the folder a card's last finished probe read, and forgetting a
    // removed card's probes.
    std::optional<std::string> completedGitProbeCwdOf(const std::string& sessionId) {
        return gitProbes.completedCwd(sessionId);
    }
    void forgetGitProbes(const std::string& sessionId) { gitProbes.forget(sessionId); }
    void maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                               const std::string& normalizedEventName);
    // The same for the card in hand.
    void maybeRefreshGitBranch(const std::string& sessionId, const SessionSnapshot& card,
                               const std::optional<std::string>& cwdBefore, const std::string& normalizedEventName);
    std::vector<std::string> refreshGitFactsOnPanelExpand(TimePoint now);
    void forgetGitProbeCompletion(const std::string& sessionId) { gitProbes.forgetCompletion(sessionId); }
    std::map<std::string, std::string>& gitProbeCompletedCwd = gitProbes.completedCwds();
    // Probes one folder, off the main thread; the git facts reader's probe when unset.
    std::function<GitFactsReader::ProbeResult(const std::string& cwd)> gitFactsProbe;

private:
    GitProbeRuns::Probe gitProbeInForce() const;
    void applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                       const GitFactsReader::ProbeResult& result);
    GitProbeRuns gitProbeRuns{[this] { return gitProbeInForce(); },
                              [this](const std::string& sessionId, const std::string& cwd,
                                     const GitFactsReader::ProbeResult& result) { applyGitProbe(sessionId, cwd, result); }};
};

} // namespace torvel
