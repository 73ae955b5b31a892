#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>

namespace torvel {

// When the user brought a desktop chat or Cowork card back from the archive: for a while the
// stale-card withdrawals leave it alone, even when its app no longer lists it.
class AppCardRestoreGrace {
public:
    // Other cards, and the Cowork machine card, are not recorded.
    void noteAppCardRestored(const std::string& sessionId, const SessionSnapshot& card, TimePoint at);
    bool appCardRestoreGraceHolds(const std::string& sessionId, TimePoint now, double windowSeconds) const;

private:
    std::map<std::string, TimePoint> appCardRestoredAt;
};

} // namespace torvel
