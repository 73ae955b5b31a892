/*
 * Decides the done seal by rules whose order matters: a card not at rest is refused first, a
 * manual mark then beats the veto and the clean-turn test, and exit and Git state come last.
 */
#include "TorvelCore/Status/Done/SessionDoneSeal.h"

namespace torvel {

bool sessionEndedLastTurnCleanly(const SessionSnapshot& session) {
    bool frontierAllows = !session.doneActivityFrontier || session.doneActivityFrontier->permitsAutomaticEnd();
    return session.turnEndSeen && frontierAllows && !session.interrupted && !session.flareSuppressed &&
           !session.failure && session.recordedSubagentDeaths.empty() && session.openPrompts.empty() &&
           !session.limitStall;
}

bool sessionDoneSeal(const SessionSnapshot& session, const std::optional<SessionGitFacts>& git) {
    if (!session.isAtRest()) return false;
    if (session.manuallyDone) return true;
    if (session.sealVetoed || !sessionEndedLastTurnCleanly(session)) return false;
    if (session.declaredDone && session.exitSealed) return true;
    // Without Git facts, the exit seal alone decides.
    if (!git) return session.exitSealed;
    // Unpushed commits count only with an upstream; otherwise a clean tree is enough.
    return git->treeClean && !(git->hasUpstream && git->unpushedCount != 0);
}

} // namespace torvel
