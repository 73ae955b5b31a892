/*
 * Decides whether a card shows as done and which state word it carries. isPresentedDone combines
 * the user's mark with the seal, and its result is passed to word, where done outranks every
 * status.
 */
#include "TorvelCore/Organization/PanelPresentation.h"

#include "TorvelCore/Status/Done/SessionDoneSeal.h"

namespace torvel::PanelPresentation {

bool manualDoneStands(const SessionSnapshot& session) {
    // An open ask only masks the mark: the flag is not cleared here, so it counts again once the
    // status changes.
    return session.manuallyDone && session.status != AgentActivity::needsInput;
}

bool isPresentedDone(const SessionSnapshot& session) {
    return manualDoneStands(session) || sessionDoneSeal(session, session.gitFacts);
}

std::optional<PanelTerm> word(const SessionSnapshot& session, bool presentedDone) {
    if (presentedDone) return PanelTerm::done;
    if (session.source == "cowork" && !session.coworkAuditDriven) return std::nullopt;
    switch (session.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground: return PanelTerm::working;
    case AgentActivity::needsInput: return std::nullopt;
    // A finished flare reads the same as idle; the limit stall alone picks between the two words.
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return session.limitStall ? PanelTerm::atLimit : PanelTerm::pending;
    }
    return std::nullopt;
}

} // namespace torvel::PanelPresentation
