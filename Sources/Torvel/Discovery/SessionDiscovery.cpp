#include "Torvel/Discovery/SessionDiscovery.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SessionDiscovery SessionDiscovery::standIn() {
    SessionDiscovery discovery;
    discovery.requestScan = [] { logStandInOnce("session discovery"); };
    discovery.startProjectsWatcher = [] { logStandInOnce("projects watcher"); };
    discovery.tearDownProjectsWatcher = [] {};
    discovery.landsAtOnce = true;
    return discovery;
}

} // namespace torvel
