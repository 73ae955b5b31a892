/*
 * Keeps each local card's git branch current without blocking the main thread. An event that
 * passes the gate starts a read on the thread pool, and the result is queued back to the main
 * thread. There it is applied only if the card still fits the folder that was read.
 */
#include "AppState.h"

#include "GitBranchReader.h"

#include <QCoreApplication>

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

std::optional<std::string> AppState::completedGitProbeCwd(const std::string& forSession) {
    auto found = gitProbeCompletedCwd.find(forSession);
    if (found == gitProbeCompletedCwd.end()) return std::nullopt;
    return found->second;
}

// The tree state and unpushed count join the probe with the git facts reader; the probe reads
// the branch from the repository's files.
void AppState::maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                                     const std::string& normalizedEventName) {
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.remoteHostId || !card->second.cwd) return;
    const std::string cwd = *card->second.cwd;
    const TimePoint at = now();
    auto checked = gitBranchCheckedAt.find(sessionId);
    // A card never probed counts as probed in the distant past, so it is stale at once if it has
    // no branch.
    const TimePoint lastProbe = checked == gitBranchCheckedAt.end() ? distantPast() : checked->second;
    const bool stale = !card->second.gitBranch && secondsBetween(lastProbe, at) > gitBranchRetrySeconds;
    // A known branch in an unchanged folder is read again only on "Stop". An unknown one is also
    // retried after more than 60 seconds: at 61 yes, at 60 no.
    if (cwdBefore && *cwdBefore == cwd && normalizedEventName != "Stop" && !stale) return;

    // Stamped before the read starts, so events arriving during it do not count the card as stale
    // and start more probes.
    gitBranchCheckedAt[sessionId] = at;
    QPointer<AppState> store(this);
    QThreadPool::globalInstance()->start([store, sessionId, cwd] {
        std::optional<GitBranchInfo> branch = GitBranchReader::read(cwd);
        // The application object is the target because the store may be destroyed during the read.
        // The guarded pointer is tested only on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [store, sessionId, cwd, branch] {
                if (store) store->applyGitProbe(sessionId, cwd, branch);
            },
            Qt::QueuedConnection);
    });
}

// The card may have gone, moved to another folder or been sealed during the read; the result is
// then dropped.
void AppState::applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                             const std::optional<GitBranchInfo>& branch) {
    ObservationBatch batch(*this);
    auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.cwd != probedCwd || card->second.exitSealed) return;
    SessionSnapshot session = card->second;
    session.gitBranch = branch ? std::optional<std::string>(branch->branch) : std::nullopt;
    session.gitIsWorktree = branch && branch->isWorktree;
    sessions().insert_or_assign(sessionId, std::move(session));
    // Recorded also when no branch was found, since the probe of this folder did complete.
    gitProbeCompletedCwd[sessionId] = probedCwd;
}

} // namespace torvel
