/*
 * Forwards AppState's account tag calls to the usage state and adds no logic of its own. The
 * session lookups go through the object that usage() returns, while the e-mail, activity and
 * last-write helpers are static and call UsageState directly, so they need no AppState. The
 * sessions from usageFoldSessions have the type the two map helpers take.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::maybeResolveAccount(const std::string& forSession) { usage().maybeResolveAccount(forSession); }

std::optional<AccountTagIdentity> AppState::shownAccount(const std::string& forSession) const {
    return usage().shownAccount(forSession);
}

std::optional<AccountTagWords> AppState::accountTagWords(const std::string& forSession) const {
    return usage().accountTagWords(forSession);
}

std::optional<std::string> AppState::environmentLabel(const std::string& forSession) const {
    return usage().environmentLabel(forSession);
}

AppState::Sessions AppState::usageFoldSessions() const { return usage().usageFoldSessions(); }

std::map<std::string, std::string> AppState::accountEmailMap(const Sessions& sessions) {
    return UsageState::accountEmailMap(sessions);
}

std::map<std::string, TimePoint> AppState::sessionActivityMap(const Sessions& sessions) {
    return UsageState::sessionActivityMap(sessions);
}

std::optional<TimePoint> AppState::transcriptLastWrite(const std::string& path) {
    return UsageState::transcriptLastWrite(path);
}

} // namespace torvel
