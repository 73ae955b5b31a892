/*
 * Decides whether an archive receipt still describes its card by looking the card up afresh on
 * each call, so no earlier verdict is kept.
 */
#include "TorvelCore/Liveness/ArchiveUndoOffer.h"

#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

bool ArchiveUndoOffer::isLive(const std::map<std::string, SessionSnapshot>& sessions) const {
    const auto card = sessions.find(sessionId);
    if (card == sessions.end()) return false;
    const SessionSnapshot& session = card->second;
    return session.archived && session.archivedAt == archivedAt && session.status != AgentActivity::needsInput;
}

} // namespace torvel
