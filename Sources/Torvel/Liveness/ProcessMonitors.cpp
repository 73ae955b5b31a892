/*
 * Keeps one exit watch per card and turns a process's end into a move to a new process or a
 * delayed removal. An exit goes from the watch through a queued call to the exit handling, which
 * either watches the card's other live process or records the exit and starts a timer. The timer's
 * confirmation acts only while that same exit is still recorded, so erasing or replacing the
 * record is enough to cancel it.
 */
#include "Torvel/Liveness/ProcessMonitors.h"

#include <QPointer>

namespace torvel {

ProcessMonitors::ProcessMonitors(ProcessMonitorsHost& host) : host(host) {}

ProcessExitSource* ProcessMonitors::source(const std::string& sessionId) const {
    const auto found = watched.find(sessionId);
    return found == watched.end() ? nullptr : found->second.source.get();
}

void ProcessMonitors::monitorProcess(const std::string& sessionId, const ProcessIdentity& process) {
    if (watched.contains(sessionId) || host.enforceCodexTerminalRule(sessionId)) return;
    QPointer<ProcessMonitors> self(this);
    Monitor monitor;
    monitor.process = process;
    monitor.source = host.watchExit(process, [self, sessionId, process] {
        // The handler destroys the watch that calls it; hop out of it first.
        QMetaObject::invokeMethod(
            self.data(),
            [self, sessionId, process] {
                if (self) self->processMonitorFired(sessionId, process);
            },
            Qt::QueuedConnection);
    });
    monitor.attachParent = host.parentIdentity(process.pid);
    watched[sessionId] = std::move(monitor);
    // A new watch cancels an exit in hand: its pending confirmation finds no record and returns.
    exiting.erase(sessionId);
    const std::optional<ProcessIdentity> resolved = host.resolvedSessionProcessIdentity(sessionId);
    // A different live process already known for the card is kept; the same pid is stored again,
    // which can renew the rest of its identity.
    if (!resolved || !host.isLiveProcess(*resolved) || resolved->pid == process.pid) {
        host.setSessionProcessIdentity(process, sessionId);
    }
    if (!host.isLiveProcess(process)) handleProcessExit(sessionId, process);
}

void ProcessMonitors::stopMonitor(const std::string& sessionId) { watched.erase(sessionId); }

void ProcessMonitors::processMonitorFired(const std::string& sessionId, const ProcessIdentity& process) {
    if (!host.session(sessionId)) return;
    if (host.enforceCodexTerminalRule(sessionId)) {
        exiting.erase(sessionId);
        return;
    }
    handleProcessExit(sessionId, process);
}

void ProcessMonitors::handleProcessExit(const std::string& sessionId, const ProcessIdentity& exitedProcess) {
    stopMonitor(sessionId);
    if (host.enforceCodexTerminalRule(sessionId)) {
        exiting.erase(sessionId);
        return;
    }
    // The watch was dropped above, since otherwise this call would return at once on the watched
    // card.
    if (const std::optional<ProcessIdentity> resolved = host.resolvedSessionProcessIdentity(sessionId);
        resolved && *resolved != exitedProcess && host.isLiveProcess(*resolved)) {
        monitorProcess(sessionId, *resolved);
        return;
    }
    // A second report of the same exit neither resets the card again nor starts another timer. An
    // exit of another process replaces the record, and the older timer then finds a mismatch.
    if (const auto found = exiting.find(sessionId); found != exiting.end() && found->second == exitedProcess) return;
    exiting[sessionId] = exitedProcess;
    host.resetForProcessExit(sessionId);
    const TimePoint exitedAt = host.now();
    QPointer<ProcessMonitors> self(this);
    // A precise timer: a coarse one may fire a twentieth early, before the agent had its five seconds.
    QTimer::singleShot(confirmationMilliseconds, Qt::PreciseTimer, confirmations.get(),
                       [self, sessionId, exitedProcess, exitedAt] {
                           if (self) self->confirmExit(sessionId, exitedProcess, exitedAt);
                       });
}

void ProcessMonitors::confirmExit(const std::string& sessionId, const ProcessIdentity& exitedProcess,
                                  TimePoint exitedAt) {
    const auto found = exiting.find(sessionId);
    if (found == exiting.end() || found->second != exitedProcess) return;
    const SessionSnapshot* card = host.session(sessionId);
    if (!card) {
        exiting.erase(found);
        return;
    }
    if (host.enforceCodexTerminalRule(sessionId)) {
        exiting.erase(sessionId);
        return;
    }
    if (watched.contains(sessionId)) return;
    if (const std::optional<ProcessIdentity> resolved = host.resolvedSessionProcessIdentity(sessionId);
        resolved && *resolved != exitedProcess && host.isLiveProcess(*resolved)) {
        monitorProcess(sessionId, *resolved);
        return;
    }
    // Fetched again because resolving the identity may have changed the card.
    card = host.session(sessionId);
    // Both signs are needed: with an exit at 12:00:00 and activity at 12:00:03, the card is
    // watched again at 12:00:05 only if the process is live.
    if (card && host.isLiveProcess(exitedProcess) && card->lastActivity > exitedAt) {
        monitorProcess(sessionId, exitedProcess);
        return;
    }
    exiting.erase(sessionId);
    host.removeSession(sessionId, StatusRemovalReason::sessionDied);
}

void ProcessMonitors::retire(const std::string& sessionId) {
    stopMonitor(sessionId);
    exiting.erase(sessionId);
}

void ProcessMonitors::stopAll() {
    watched.clear();
    exiting.clear();
    // Destroying the timers' context object drops every pending confirmation, and the new one
    // serves later exits.
    confirmations = std::make_unique<QObject>();
}

} // namespace torvel
