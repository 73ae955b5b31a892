/*
 * Builds a discovery whose callbacks do no work, for a store that runs without the real one. Every
 * callback is filled in, because calling an empty std::function throws.
 */
#include "Torvel/Discovery/SessionDiscovery.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SessionDiscovery SessionDiscovery::standIn() {
    SessionDiscovery discovery;
    discovery.requestScan = [] { logStandInOnce("session discovery"); };
    discovery.startProjectsWatcher = [] { logStandInOnce("projects watcher"); };
    discovery.tearDownProjectsWatcher = [] {};
    // No scan result will ever arrive, so a caller must not wait for one.
    discovery.landsAtOnce = true;
    // Nothing is known of desktop-app bundles or inherited environments: cards keep what they have.
    discovery.codexAppBundleGuessStillHolds = [](const SessionSnapshot&, const std::optional<ProcessIdentity>&) {
        return std::optional<bool>();
    };
    discovery.codexAppBundleToStamp = [](const SessionSnapshot&) { return std::optional<std::string>(); };
    // Answers as a walk that found nothing does, and the callback below accordingly reports the
    // card as unchanged.
    discovery.walkedInheritedEnvironment = [](std::int32_t, std::optional<TimePoint>, bool) {
        return std::optional<Environment>();
    };
    discovery.applyInheritedEnvironment = [](SessionSnapshot&, std::optional<std::int32_t>,
                                             const std::optional<Environment>&) { return false; };
    return discovery;
}

} // namespace torvel
