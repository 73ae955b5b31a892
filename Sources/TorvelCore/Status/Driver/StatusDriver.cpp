#include "TorvelCore/Status/Driver/StatusDriver.h"

namespace torvel {

void StatusDriver::recordDoneGesture(DoneRecordLog::Kind kind, const std::string& sessionId) {
    DoneRecordLog* log = doneRecordLog();
    if (!log || !log->isEnabled()) return;
    auto card = readSessions().find(sessionId);
    if (card == readSessions().end()) return;
    // The log is handed a copy, so whatever it does cannot reach into the store's map.
    const SessionSnapshot session = card->second;
    log->record(kind, sessionId, session, now());
}

bool StatusDriver::shouldSuppressClosedSubagentUI(const std::string& sessionId,
                                                  const std::optional<std::string>& agentId) {
    auto card = readSessions().find(sessionId);
    if (card == readSessions().end()) return false;
    return card->second.closedSubagentIds.contains(agentId.value_or(sessionId));
}

} // namespace torvel
