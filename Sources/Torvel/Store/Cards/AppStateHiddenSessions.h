#pragma once

#include "Torvel/Store/Cards/HiddenCardsMemo.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

// The store's visibility rule (Store/Cards/AppState+HiddenSessions.cpp).
class AppStateHiddenSessions : public StoreTopic<AppStateHiddenSessions> {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    std::set<std::string> hiddenByVisibilityRules(const Sessions& sessions) const;
    // The same rule for one card: true exactly when the set above holds `sessionId`.
    bool hiddenByVisibilityRules(const Sessions& sessions, const std::string& sessionId) const;
    // The same again for the card in hand, `sessions.at(sessionId)`.
    bool hiddenByVisibilityRules(const Sessions& sessions, const std::string& sessionId,
                                 const SessionSnapshot& session) const;
    bool hasDrawableSessions(const std::set<std::string>& hidden) const;

private:
    mutable HiddenCardsMemo hiddenCardsMemo;
};

} // namespace torvel
