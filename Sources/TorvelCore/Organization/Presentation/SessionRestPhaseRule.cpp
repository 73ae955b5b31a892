/*
 * Sorts a session that is neither busy, asking nor sealed into pending or dormant.
 */
#include "TorvelCore/Organization/Presentation/SessionRestPhaseRule.h"

namespace torvel {

std::optional<SessionRestPhase> sessionRestPhase(const SessionSnapshot& session, bool sealed) {
    if (sealed || session.status == AgentActivity::working || session.status == AgentActivity::workingBackground ||
        session.status == AgentActivity::needsInput) {
        return std::nullopt;
    }
    // Reached only by flare and idle sessions, since the other states returned above.
    if (session.source == "cowork" && !session.coworkAuditDriven) return SessionRestPhase::dormant;
    return SessionRestPhase::pending;
}

} // namespace torvel
