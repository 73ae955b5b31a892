/*
 * Keeps the branch, worktree flag and git facts of local cards current. Probes start either for
 * one card after an event or for a limited batch when the panel expands. Both paths stamp
 * gitBranchCheckedAt and then run git on the thread pool, and the result returns to the main
 * thread, where it is checked against the card before it is stored.
 */
#include "Torvel/Store/AppState.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <tuple>

namespace torvel {

namespace {

// A session never probed reads as the distant past, so it counts as stale and sorts ahead of the
// others.
TimePoint lastProbeTime(const std::map<std::string, TimePoint>& probedAt, const std::string& sessionId) {
    auto found = probedAt.find(sessionId);
    return found == probedAt.end() ? distantPast() : found->second;
}

// Whether `moment` lies at least `seconds` before `now`, measured back from `now`.
bool atLeastBefore(TimePoint moment, double seconds, TimePoint now) { return moment <= addingSeconds(now, -seconds); }

} // namespace

std::optional<std::string> AppState::completedGitProbeCwd(const std::string& forSession) {
    auto found = gitProbeCompletedCwd.find(forSession);
    if (found == gitProbeCompletedCwd.end()) return std::nullopt;
    return found->second;
}

void AppState::forgetGitProbeCompletion(const std::string& sessionId) { gitProbeCompletedCwd.erase(sessionId); }

void AppState::maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                                     const std::string& normalizedEventName) {
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.remoteHostId || !card->second.cwd) return;
    const std::string cwd = *card->second.cwd;
    const TimePoint at = now();
    // A card whose branch is known is refreshed by folder changes and turn ends only. Measured
    // back from now: the span from the distant past does not fit a time point's count.
    const bool stale = !card->second.gitBranch &&
                       lastProbeTime(gitBranchCheckedAt, sessionId) < addingSeconds(at, -gitBranchRetrySeconds);
    // With an unchanged folder and a known branch, a "Stop" event still probes but other events do
    // not. A missing previous folder always probes.
    if (cwdBefore && *cwdBefore == cwd && normalizedEventName != "Stop" && !stale) return;

    // Stamped at the start, not on completion, so a card without a branch does not start another
    // probe at each event while git is still running.
    gitBranchCheckedAt[sessionId] = at;
    startGitProbe(sessionId, cwd);
}

std::vector<std::string> AppState::refreshGitFactsOnPanelExpand(TimePoint now) {
    if (!atLeastBefore(lastExpandProbeAt, expandProbeIntervalSeconds, now)) return {};
    const std::vector<std::string> targets =
        expandProbeTargets(sessionStore, gitBranchCheckedAt, now, expandProbeFreshnessSeconds, expandProbeBudget);
    // The interval starts anew even when no card was due, so quick reopening does not scan the
    // cards each time.
    lastExpandProbeAt = now;
    for (const std::string& sessionId : targets) {
        auto card = sessionStore.find(sessionId);
        if (card == sessionStore.end() || !card->second.cwd) continue;
        gitBranchCheckedAt[sessionId] = now;
        startGitProbe(sessionId, *card->second.cwd);
    }
    return targets;
}

std::vector<std::string> AppState::expandProbeTargets(const Sessions& sessions,
                                                      const std::map<std::string, TimePoint>& probedAt, TimePoint now,
                                                      double freshness, std::size_t budget) {
    std::vector<std::pair<TimePoint, std::string>> candidates;
    for (const auto& [sessionId, session] : sessions) {
        // Cards without a known branch are left out here; maybeRefreshGitBranch retries those.
        if (session.remoteHostId || !session.cwd || !session.gitBranch || session.exitSealed) continue;
        const TimePoint probed = lastProbeTime(probedAt, sessionId);
        if (!atLeastBefore(probed, freshness, now)) continue;
        candidates.emplace_back(probed, sessionId);
    }
    // Pairs sort by probe time and then by id, so the budget keeps the cards that have waited
    // longest. With a budget of 2 and cards probed at 10:05, never and 10:01, the last two are
    // chosen.
    std::sort(candidates.begin(), candidates.end());
    if (candidates.size() > budget) candidates.resize(budget);
    std::vector<std::string> targets;
    targets.reserve(candidates.size());
    for (auto& candidate : candidates) targets.push_back(std::move(candidate.second));
    return targets;
}

// The worker gets copies of the id, folder and probe function. The guarded store pointer is only
// tested and used back on the main thread, so a result that arrives after the store is gone is
// dropped.
void AppState::startGitProbe(const std::string& sessionId, const std::string& cwd) {
    std::function<GitFactsReader::ProbeResult(const std::string&)> probe = gitFactsProbe;
    if (!probe) probe = [](const std::string& folder) { return GitFactsReader::probe(folder); };
    QPointer<AppState> store(this);
    QThreadPool::globalInstance()->start([store, sessionId, cwd, probe = std::move(probe)] {
        GitFactsReader::ProbeResult result = probe(cwd);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, sessionId, cwd, result = std::move(result)] {
                if (store) store->applyGitProbe(sessionId, cwd, result);
            },
            Qt::QueuedConnection);
    });
}

void AppState::applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                             const GitFactsReader::ProbeResult& result) {
    ObservationBatch batch(*this);
    // The card is read again: it may have left, moved to another folder (whose own probe will
    // report) or been sealed at exit while git ran.
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.cwd != probedCwd || card->second.exitSealed) return;
    // A probe that finds no branch clears the card's old one, which makes the card eligible for
    // the timed retry in maybeRefreshGitBranch.
    const std::optional<std::string> branch =
        result.branch ? std::optional<std::string>(result.branch->branch) : std::nullopt;
    const bool isWorktree = result.branch && result.branch->isWorktree;
    // All three values are compared so that an identical result neither rewrites the card nor
    // refreshes the derived state.
    const bool changed = std::tie(card->second.gitBranch, card->second.gitIsWorktree, card->second.gitFacts) !=
                         std::tie(branch, isWorktree, result.facts);
    if (changed) {
        SessionSnapshot session = card->second;
        session.gitBranch = branch;
        session.gitIsWorktree = isWorktree;
        session.gitFacts = result.facts;
        sessions().insert_or_assign(sessionId, std::move(session));
    }
    // Recorded even when nothing changed, since completedGitProbeCwd reports which folder was
    // probed, not whether the facts differed. A result rejected above leaves no record.
    gitProbeCompletedCwd[sessionId] = probedCwd;
    panelOrganization.invalidateProjectIdentity(probedCwd);
    // The done seal reads the git facts.
    if (changed) refreshDerivedState(now());
}

} // namespace torvel
