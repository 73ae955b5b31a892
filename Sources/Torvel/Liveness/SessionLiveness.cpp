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
    return liveness;
}

} // namespace torvel
