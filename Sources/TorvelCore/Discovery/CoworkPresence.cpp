#include "TorvelCore/Discovery/CoworkPresence.h"

namespace torvel::CoworkPresence {

DiscoveredSession presenceRecord(const CoworkVMPresence& presence) {
    DiscoveredSession record;
    record.sessionId = std::string(presenceSessionId);
    record.modifiedAt = presence.rootfsModifiedAt;
    record.source = "cowork";
    return record;
}

std::vector<DiscoveredSession> findActiveCoworkSessions(const CoworkVMProbe& probe) {
    const std::optional<CoworkVMPresence> presence = probe.currentPresence();
    if (!presence) return {};
    return {presenceRecord(*presence)};
}

} // namespace torvel::CoworkPresence
