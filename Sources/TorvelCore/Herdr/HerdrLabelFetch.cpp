/*
 * Paces label requests through a retry time and a growing wait: due only reads them, noteFailure
 * moves both on and noteSuccess clears both, while setting and clearing inFlight is left to the
 * caller.
 */
#include "TorvelCore/Herdr/HerdrLabelFetch.h"

#include "TorvelCore/Liveness/HerdrLabelBackoff.h"

namespace torvel {

bool HerdrLabelFetch::due(const std::optional<TimePoint>& loadedAt, TimePoint rosterNow, TimePoint now) const {
    if (loadedAt && secondsBetween(*loadedAt, rosterNow) < ttl) return false;
    if (inFlight) return false;
    return !retryAt || *retryAt <= now;
}

void HerdrLabelFetch::noteFailure(TimePoint now) {
    backoff = HerdrLabelBackoff::afterFailure(backoff);
    retryAt = addingSeconds(now, backoff);
}

void HerdrLabelFetch::noteSuccess() {
    retryAt.reset();
    backoff = 0;
}

} // namespace torvel
