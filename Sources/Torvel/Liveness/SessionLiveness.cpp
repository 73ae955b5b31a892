#include "Torvel/Liveness/SessionLiveness.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SessionLiveness SessionLiveness::standIn() {
    SessionLiveness liveness;
    liveness.spendSweptSession = [](const HookEvent&) {};
    liveness.pruneSweptSessions = [] { return false; };
    liveness.tryMonitorSession = [](const std::string&, const SessionSnapshot&) {
        logStandInOnce("process exit watching");
    };
    liveness.stopMonitor = [](const std::string&) {};
    liveness.stampReturningEvidence = [](const std::string&, const std::optional<std::string>&) {};
    liveness.cleanupIdleSessions = [](const Sessions&) { logStandInOnce("cleanup sweep"); };
    liveness.writeVisibilityCensus = [](const Sessions&) { logStandInOnce("visibility census"); };
    liveness.startWitnessSubscriber = [] { logStandInOnce("herdr witness subscriber"); };
    liveness.stopWitnessSubscriber = [] {};
    liveness.requestWitnessRestatement = [] {};
    liveness.noteTidyVisibility = [](const std::set<std::string>&) {};
    // Nothing is swept or exempt, and no process is known to keep background work alive, so the
    // restore brings back only what the saved records themselves warrant.
    liveness.sweptSessionRecordStands = [](const std::string&) { return false; };
    liveness.restoreKeepsByExemption = [](const PersistedSession&) { return false; };
    liveness.hasLiveBackgroundDescendant = [](std::int32_t, int) { return false; };
    liveness.stampRestoredRolloutStir = [](const std::string&) {};
    liveness.liveCodexThreadEvidence = [] { return CodexLiveThreadEvidence{}; };
    liveness.liveCodexDaemonThreadIds = [] { return std::set<std::string>(); };
    liveness.forgetSweptSession = [](const std::string&) {};
    liveness.sweptSessionStaysAway = [](const std::string&) { return false; };
    liveness.applyTidyCensusDoor = [](SessionSnapshot&, TimePoint) {};
    return liveness;
}

} // namespace torvel
