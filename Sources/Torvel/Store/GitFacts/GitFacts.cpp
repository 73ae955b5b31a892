#include "Torvel/Store/GitFacts/GitFacts.h"

#include "Torvel/Store/GitFacts/GitFactsHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

#include <tuple>

namespace torvel {

// Probes the card's folder off the main thread when its folder changed, a turn stopped, or
// a card without a known branch was last probed long enough ago.
void GitFacts::maybeRefreshGitBranch(const std::string& sessionId, const std::optional<std::string>& cwdBefore,
                                     const std::string& normalizedEventName) {
    if (const SessionSnapshot* card = host.cards().card(sessionId)) {
        maybeRefreshGitBranch(sessionId, *card, cwdBefore, normalizedEventName);
    }
}

void GitFacts::maybeRefreshGitBranch(const std::string& sessionId, const SessionSnapshot& card,
                                     const std::optional<std::string>& cwdBefore, const std::string& normalizedEventName) {
    if (gitProbes.startAfterEvent(sessionId, card, cwdBefore, normalizedEventName, host.cards().now())) {
        gitProbeRuns.request(sessionId, *card.cwd);
    }
}

// As the open panel shows the list: refreshes the cards in known repositories probed longest
// ago. Gives the ids it started probes for.
std::vector<std::string> GitFacts::refreshGitFactsOnPanelExpand(TimePoint now) {
    StoreCards& cards = host.cards();
    const std::vector<std::string> targets = gitProbes.startExpandPass(cards.sessionMap(), now);
    for (const std::string& sessionId : targets) {
        const SessionSnapshot* card = cards.card(sessionId);
        if (!card || !card->cwd) continue;
        gitProbeRuns.request(sessionId, *card->cwd);
    }
    return targets;
}

GitProbeRuns::Probe GitFacts::gitProbeInForce() const {
    if (gitFactsProbe) return gitFactsProbe;
    return [](const std::string& folder) { return GitFactsReader::probe(folder); };
}

void GitFacts::applyGitProbe(const std::string& sessionId, const std::string& probedCwd,
                             const GitFactsReader::ProbeResult& result) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    // The card is read again: it may have left, moved to another folder (whose own probe will
    // report) or been sealed at exit while git ran.
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || card->cwd != probedCwd || card->exitSealed) return;
    const std::optional<std::string> branch =
        result.branch ? std::optional<std::string>(result.branch->branch) : std::nullopt;
    const bool isWorktree = result.branch && result.branch->isWorktree;
    const bool changed =
        std::tie(card->gitBranch, card->gitIsWorktree, card->gitFacts) != std::tie(branch, isWorktree, result.facts);
    if (changed) {
        SessionSnapshot session = *card;
        session.gitBranch = branch;
        session.gitIsWorktree = isWorktree;
        session.gitFacts = result.facts;
        host.putSession(sessionId, std::move(session));
    }
    gitProbes.noteCompleted(sessionId, probedCwd);
    host.invalidatePanelProjectIdentity(probedCwd);
    // The done seal reads the git facts.
    if (changed) host.refreshDerivedState(cards.now());
}

} // namespace torvel
