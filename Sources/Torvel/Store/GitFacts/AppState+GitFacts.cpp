#include "Torvel/Store/AppState.h"

#include <tuple>

namespace torvel {

std::optional<std::string> AppStateStatusDriver::completedGitProbeCwd(const std::string& forSession) {
    return store().completedGitProbeCwdOf(forSession);
}

// Probes the card's folder off the main thread when its folder changed, a turn stopped, or
// a card without a known branch was last probed long enough ago.
void AppStateGitFacts::maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                                     const std::string& normalizedEventName) {
    if (const AppState::Sessions::value_type* card = store().cardEntry(sessionId)) {
        maybeRefreshGitBranch(sessionId, card->second, cwdBefore, normalizedEventName);
    }
}

void AppStateGitFacts::maybeRefreshGitBranch(const std::string& sessionId, const SessionSnapshot& card,
                                             const std::optional<std::string>& cwdBefore,
                                             const std::string& normalizedEventName) {
    if (gitProbes.startAfterEvent(sessionId, card, cwdBefore, normalizedEventName, store().now())) {
        gitProbeRuns.request(sessionId, *card.cwd);
    }
}

// As the open panel shows the list: refreshes the cards in known repositories probed longest
// ago. Gives the ids it started probes for.
std::vector<std::string> AppStateGitFacts::refreshGitFactsOnPanelExpand(TimePoint now) {
    const std::vector<std::string> targets = gitProbes.startExpandPass(store().sessionStore, now);
    for (const std::string& sessionId : targets) {
        auto card = store().sessionStore.find(sessionId);
        if (card == store().sessionStore.end() || !card->second.cwd) continue;
        gitProbeRuns.request(sessionId, *card->second.cwd);
    }
    return targets;
}

GitProbeRuns::Probe AppStateGitFacts::gitProbeInForce() const {
    if (gitFactsProbe) return gitFactsProbe;
    return [](const std::string& folder) { return GitFactsReader::probe(folder); };
}

// ----- git facts (AppState+GitFacts.cpp)
void AppStateGitFacts::applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                             const GitFactsReader::ProbeResult& result) {
    AppState::ObservationBatch batch(store());
    // The card is read again: it may have left, moved to another folder (whose own probe will
    // report) or been sealed at exit while git ran.
    auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || card->second.cwd != probedCwd || card->second.exitSealed) return;
    const std::optional<std::string> branch =
        result.branch ? std::optional<std::string>(result.branch->branch) : std::nullopt;
    const bool isWorktree = result.branch && result.branch->isWorktree;
    const bool changed = std::tie(card->second.gitBranch, card->second.gitIsWorktree, card->second.gitFacts) !=
                         std::tie(branch, isWorktree, result.facts);
    if (changed) {
        SessionSnapshot session = card->second;
        session.gitBranch = branch;
        session.gitIsWorktree = isWorktree;
        session.gitFacts = result.facts;
        store().putSession(sessionId, std::move(session));
    }
    gitProbes.noteCompleted(sessionId, probedCwd);
    store().invalidatePanelProjectIdentity(probedCwd);
    // The done seal reads the git facts.
    if (changed) store().refreshDerivedState(store().now());
}

} // namespace torvel
