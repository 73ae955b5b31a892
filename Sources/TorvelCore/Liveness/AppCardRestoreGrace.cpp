#include "TorvelCore/Liveness/AppCardRestoreGrace.h"

namespace torvel {

void AppCardRestoreGrace::noteAppCardRestored(const std::string& sessionId, const SessionSnapshot& card, TimePoint at) {
    if (card.source != "claudechat" && card.source != "cowork") return;
    if (sessionId == "cowork:vm") return;
    restoredAt.insert_or_assign(sessionId, at);
}

bool AppCardRestoreGrace::appCardRestoreGraceHolds(const std::string& sessionId, TimePoint now,
                                                   double windowSeconds) const {
    const auto found = restoredAt.find(sessionId);
    return found != restoredAt.end() && secondsBetween(found->second, now) < windowSeconds;
}

} // namespace torvel
