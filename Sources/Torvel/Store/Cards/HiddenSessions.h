#pragma once

#include "Torvel/Store/Cards/HiddenCardsMemo.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <set>
#include <string>

namespace torvel {

class HiddenSessionsHost;

// The store's visibility rule: which cards the list hides.
class HiddenSessions {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    explicit HiddenSessions(HiddenSessionsHost& host) : host(host) {}

    std::set<std::string> hiddenByVisibilityRules(const Sessions& sessions) const;
    // The same rule for one card: true exactly when the set above holds `sessionId`.
    bool hiddenByVisibilityRules(const Sessions& sessions, const std::string& sessionId) const;
    // The same again for the card in hand, `sessions.at(sessionId)`.
    bool hiddenByVisibilityRules(const Sessions& sessions, const std::string& sessionId,
                                 const SessionSnapshot& session) const;
    bool hasDrawableSessions(const std::set<std::string>& hidden) const;

private:
    HiddenSessionsHost& host;
    mutable HiddenCardsMemo hiddenCardsMemo;
};

} // namespace torvel
