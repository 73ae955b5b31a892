/*
 * Decides from its arguments alone whether a version is shown, settled silently or left alone;
 * storing the outcome is up to the caller.
 */
#include "TorvelCore/WhatsNew/WhatsNewPresentation.h"

#include "TorvelCore/WhatsNew/MarketingVersion.h"

namespace torvel::WhatsNewPresentation {

WhatsNewDecision decide(const std::string& runningVersion, bool hasCuratedEntry,
                        const std::optional<std::string>& settledVersion, const PriorRunEvidence& priorRun) {
    const auto running = MarketingVersion::make(runningVersion);
    if (!running) return WhatsNewDecision::nothing();
    const std::string& payload = running->description();
    if (settledVersion) {
        const auto settled = MarketingVersion::make(*settledVersion);
        // A marker we cannot read is replaced quietly rather than trusted either way.
        if (!settled) return WhatsNewDecision::settleSilently(payload);
        // Also covers a downgrade: settled 1.3 and running 1.2 gives nothing.
        if (*settled >= *running) return WhatsNewDecision::nothing();
        return hasCuratedEntry ? WhatsNewDecision::show(payload) : WhatsNewDecision::settleSilently(payload);
    }
    // Without a marker, traces of an earlier run tell an update from a first install, which is
    // settled without showing anything.
    if (hasCuratedEntry && priorRun.hasRunBefore()) return WhatsNewDecision::show(payload);
    return WhatsNewDecision::settleSilently(payload);
}

} // namespace torvel::WhatsNewPresentation
