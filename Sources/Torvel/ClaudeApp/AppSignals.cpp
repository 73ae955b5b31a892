/*
 * Judges from a card's state whether a turn's end earns a completion, and holds the list of
 * desktop-hosted sources.
 */
#include "Torvel/ClaudeApp/AppSignals.h"

namespace torvel::AppSignals {

const std::set<std::string, std::less<>>& desktopHostedSources() {
    // Built once on first call; the transparent comparison lets callers look up text without
    // building a string.
    static const std::set<std::string, std::less<>> sources{"claudechat", "cowork"};
    return sources;
}

bool appTurnEndEarnsCompletion(AgentActivity before, const SessionSnapshot& after) {
    return before != AgentActivity::finishedFlare && after.status == AgentActivity::finishedFlare &&
           !after.flareSuppressed;
}

bool turnStartlessCleanEndEarnsCompletion(const SessionSnapshot& session) {
    return session.source == "google-antigravity" && session.isAtRest() && !session.interrupted &&
           !session.holdsUnseenFailure();
}

} // namespace torvel::AppSignals
