#include "Torvel/Liveness/SessionLiveness.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SessionLiveness SessionLiveness::standIn() {
    SessionLiveness liveness;
    liveness.stampReturningEvidence = [](const std::string&, const std::optional<std::string>&) {};
    liveness.startWitnessSubscriber = [] { logStandInOnce("herdr witness subscriber"); };
    liveness.stopWitnessSubscriber = [] {};
    liveness.requestWitnessRestatement = [] {};
    liveness.noteTidyVisibility = [](const std::set<std::string>&) {};
    // Nothing is exempt, so the restore brings back only what the saved records themselves warrant.
    liveness.restoreKeepsByExemption = [](const PersistedSession&) { return false; };
    liveness.stampRestoredRolloutStir = [](const std::string&) {};
    liveness.liveCodexThreadEvidence = [] { return CodexLiveThreadEvidence{}; };
    liveness.liveCodexDaemonThreadIds = [] { return std::set<std::string>(); };
    liveness.applyTidyCensusDoor = [](SessionSnapshot&, TimePoint) {};
    return liveness;
}

} // namespace torvel
