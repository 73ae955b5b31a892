#pragma once

#include "Torvel/Liveness/ProcessExitSource.h"
#include "Torvel/Liveness/ProcessMonitorsHost.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The one exit watch per card, and the five seconds between a process's exit and its card's
// removal, in which the agent may show up in a new process or show activity after all.
// Main thread only.
class ProcessMonitors : public QObject {
public:
    struct Monitor {
        std::unique_ptr<ProcessExitSource> source;
        ProcessIdentity process;
        std::optional<ProcessIdentity> attachParent;  // the parent when the watch began

        std::optional<std::int32_t> attachParentPid() const {
            return attachParent ? std::optional<std::int32_t>(attachParent->pid) : std::nullopt;
        }
    };

    explicit ProcessMonitors(ProcessMonitorsHost& host);

    const std::map<std::string, Monitor>& monitors() const { return watched; }
    const std::map<std::string, ProcessIdentity>& exitingSessions() const { return exiting; }
    bool isMonitored(const std::string& sessionId) const { return watched.contains(sessionId); }
    ProcessExitSource* source(const std::string& sessionId) const;

    // Nothing for a watched card or a local Codex terminal card. A process already gone is
    // handled as an exit at once, so one that ended before its watch is not missed.
    void monitorProcess(const std::string& sessionId, const ProcessIdentity& process);
    void stopMonitor(const std::string& sessionId);
    void processMonitorFired(const std::string& sessionId, const ProcessIdentity& process);
    // Follows the card to a new live process, or resets it and confirms the exit later.
    void handleProcessExit(const std::string& sessionId, const ProcessIdentity& exitedProcess);
    // The card outlives its process: no watch, no exit in hand.
    void retire(const std::string& sessionId);
    // Every watch and pending confirmation ends without effect.
    void stopAll();

    int confirmationMilliseconds = 5000;

private:
    void confirmExit(const std::string& sessionId, const ProcessIdentity& exitedProcess, TimePoint exitedAt);

    ProcessMonitorsHost& host;
    std::map<std::string, Monitor> watched;
    std::map<std::string, ProcessIdentity> exiting;
    // Confirmations die with this object (and with `stopAll`): a cancelled one does nothing.
    std::unique_ptr<QObject> confirmations = std::make_unique<QObject>();
};

} // namespace torvel
