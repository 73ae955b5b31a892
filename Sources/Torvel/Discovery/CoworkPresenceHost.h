#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"

#include <string>
#include <vector>

namespace torvel {

// What the Cowork placeholder card needs of the store and settings (main thread only).
class CoworkPresenceHost {
public:
    virtual ~CoworkPresenceHost() = default;

    virtual bool coworkEnabled() const = 0;
    // Merges the Cowork task cards when the VM was seen; the number of task cards that count.
    virtual int integrateCoworkAuditSessions(bool vmOpen) = 0;
    virtual bool hasCard(const std::string& key) const = 0;
    virtual void removeEndedSession(const std::string& key) = 0;
    virtual void integrateDiscovered(const std::vector<DiscoveredSession>& records) = 0;
};

} // namespace torvel
