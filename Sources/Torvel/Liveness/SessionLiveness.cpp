#include "Torvel/Liveness/SessionLiveness.h"

namespace torvel {

SessionLiveness SessionLiveness::standIn() {
    SessionLiveness liveness;
    liveness.requestWitnessRestatement = [] {};
    // Nothing is exempt, so the restore brings back only what the saved records themselves warrant.
    liveness.restoreKeepsByExemption = [](const PersistedSession&) { return false; };
    liveness.liveCodexThreadEvidence = [] { return CodexLiveThreadEvidence{}; };
    liveness.liveCodexDaemonThreadIds = [] { return std::set<std::string>(); };
    return liveness;
}

} // namespace torvel
