/*
 * Stamps a restored card by its session id and later answers whether its window is still running,
 * with both times supplied by the caller.
 */
#include "TorvelCore/Liveness/AppCardRestoreGrace.h"

namespace torvel {

void AppCardRestoreGrace::noteAppCardRestored(const std::string& sessionId, const SessionSnapshot& card, TimePoint at) {
    if (card.source != "claudechat" && card.source != "cowork") return;
    if (sessionId == "cowork:vm") return;
    appCardRestoredAt.insert_or_assign(sessionId, at);
}

bool AppCardRestoreGrace::appCardRestoreGraceHolds(const std::string& sessionId, TimePoint now,
                                                   double windowSeconds) const {
    const auto found = appCardRestoredAt.find(sessionId);
    // Strictly less: with a window of 60, the grace holds 59 seconds after the restore and ends at
    // 60.
    return found != appCardRestoredAt.end() && secondsBetween(found->second, now) < windowSeconds;
}

} // namespace torvel
