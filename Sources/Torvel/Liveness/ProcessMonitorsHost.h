#pragma once

#include "Torvel/Liveness/ProcessExitSource.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/StatusRemovalReason.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// What the process watches need of the store.
class ProcessMonitorsHost {
public:
    virtual ~ProcessMonitorsHost() = default;

    virtual const SessionSnapshot* session(const std::string& sessionId) const = 0;
    // True when the card is a local Codex terminal card; its tracking has then been dropped.
    virtual bool enforceCodexTerminalRule(const std::string& sessionId) = 0;
    // The card's process as best known now (may store a better identity on the card).
    virtual std::optional<ProcessIdentity> resolvedSessionProcessIdentity(const std::string& sessionId) = 0;
    virtual void setSessionProcessIdentity(const ProcessIdentity& identity, const std::string& sessionId) = 0;
    virtual void resetForProcessExit(const std::string& sessionId) = 0;
    virtual void removeSession(const std::string& sessionId, StatusRemovalReason reason) = 0;
    virtual bool isLiveProcess(const ProcessIdentity& identity) const = 0;
    // The parent's identity now, recorded when a watch begins.
    virtual std::optional<ProcessIdentity> parentIdentity(std::int32_t pid) const = 0;
    virtual std::unique_ptr<ProcessExitSource> watchExit(const ProcessIdentity& process, std::function<void()> onExit) = 0;
    virtual TimePoint now() const = 0;
};

} // namespace torvel
