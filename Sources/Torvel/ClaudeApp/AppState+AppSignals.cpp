/*
 * Forwards turn ends and host app terminations from the store to the Claude app component, or to
 * the shared signal rule.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/AppSignals.h"

namespace torvel {

void AppState::noteAppTurnEnded(const std::string& sessionId, AgentActivity before) {
    claudeApp().noteAppTurnEnded(sessionId, before);
}

bool AppState::appTurnEndEarnsCompletion(AgentActivity before, const SessionSnapshot& after) {
    return AppSignals::appTurnEndEarnsCompletion(before, after);
}

void AppState::startHostAppTerminationWatch() { claudeApp().startHostAppTerminationWatch(); }

void AppState::handleHostAppTerminated(const std::string& bundleId) {
    // Lives until the function returns, so it spans everything the handler changes.
    ObservationBatch batch(*this);
    claudeApp().handleHostAppTerminated(bundleId);
}

} // namespace torvel
