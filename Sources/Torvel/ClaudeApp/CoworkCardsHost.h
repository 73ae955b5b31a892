#pragma once

#include "Torvel/ClaudeApp/CoworkAuditSessionHandle.h"
#include "Torvel/ClaudeApp/DesktopCardsHost.h"

#include <string>
#include <vector>

namespace torvel {

// What the Cowork cards need of the store besides the shared desktop-card services.
class CoworkCardsHost : public virtual DesktopCardsHost {
public:
    // The "cowork" source is switched on.
    virtual bool coworkEnabled() const = 0;
    virtual bool claudeDesktopRunning() const = 0;
    virtual void clearReminder(const std::string& sessionId) = 0;
    // The store reads forget that they served the cloud tasks, so the next read serves them anew.
    virtual void dropCoworkCloudConsumer() = 0;
    virtual std::vector<CoworkAuditSessionHandle> liveAuditSessions(TimePoint now) = 0;
    // One line to the "cowork" log.
    virtual void coworkCloudDiagnostics(const std::string& line) = 0;
};

} // namespace torvel
