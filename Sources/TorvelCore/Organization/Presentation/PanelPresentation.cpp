/*
 * Derives what a card shows from one session snapshot: its word, circle, activity and tabs.
 * `derive` settles first whether the card is presented as done, then hands that one answer to the
 * other rules. The rules change nothing and keep no state, so callers may also use them singly. An
 * open ask overrides the user's Done mark throughout.
 */
#include "TorvelCore/Organization/Presentation/PanelPresentation.h"

#include "TorvelCore/Organization/Presentation/SessionRestPhaseRule.h"
#include "TorvelCore/Organization/Tabs/TabLens.h"
#include "TorvelCore/Status/Done/SessionDoneSeal.h"

namespace torvel::PanelPresentation {

bool manualDoneStands(const SessionSnapshot& session) {
    return session.manuallyDone && session.status != AgentActivity::needsInput;
}

bool isPresentedDone(const SessionSnapshot& session) {
    return manualDoneStands(session) || sessionDoneSeal(session, session.gitFacts);
}

// Done is tested before the Cowork exception, so a finished Cowork task still gets its word even
// when its state does not come from the audit log.
std::optional<PanelTerm> word(const SessionSnapshot& session, bool presentedDone) {
    if (presentedDone) return PanelTerm::done;
    if (session.source == "cowork" && !session.coworkAuditDriven) return std::nullopt;
    switch (session.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground: return PanelTerm::working;
    case AgentActivity::needsInput: return std::nullopt;
    case AgentActivity::finishedFlare:
    // A flare and an idle session read the same here; only a limit stall sets them apart from
    // pending.
    case AgentActivity::idle: return session.limitStall ? PanelTerm::atLimit : PanelTerm::pending;
    }
    return std::nullopt;
}

PresentedCircle circle(const SessionSnapshot& session, bool presentedDone) {
    // A sealed exit comes first and hides the circle even while an ask is open.
    if (session.exitSealed) return PresentedCircle::none;
    // `presentedDone` comes from the caller, so the status is checked again to let an open ask
    // show as waiting.
    if (presentedDone && session.status != AgentActivity::needsInput) {
        return session.manuallyDone ? PresentedCircle::tick : PresentedCircle::seal;
    }
    if (session.status == AgentActivity::needsInput) return PresentedCircle::waiting;
    return PresentedCircle::ring;
}

// Only the user's own mark takes a working card out of the count; the done seal plays no part
// here.
bool countsAsActive(const SessionSnapshot& session) {
    switch (session.status) {
    case AgentActivity::needsInput: return true;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return !session.manuallyDone;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return false;
    }
    return false;
}

AgentActivity summaryActivity(const SessionSnapshot& session) {
    return manualDoneStands(session) ? AgentActivity::idle : session.status;
}

bool isInFinishingGrace(const SessionSnapshot& session, TimePoint now) {
    // The comparison is strict, so the grace is over once the flare's age equals
    // `focusFinishingGrace`.
    return session.status == AgentActivity::finishedFlare && !session.flareSuppressed &&
           secondsBetween(session.enteredBucketAt, now) < focusFinishingGrace;
}

// An open ask, a rung reminder, archiving or being a Cowork presence card is each enough to keep
// the card out of the tabs.
bool isInAnyTab(const SessionSnapshot& session) {
    return session.status != AgentActivity::needsInput && !session.reminderHasRung() && !session.archived &&
           !isCoworkPresenceCard(session);
}

std::set<PanelTab> tabs(const SessionSnapshot& session, bool presentedDone, bool inFinishingGrace, bool pending,
                        bool marked) {
    // The tabs do not exclude each other: a parked flare in its grace that also counts as pending
    // lands under working, pending and priority. An empty set means the card is under no tab.
    std::set<PanelTab> membership;
    if (!isInAnyTab(session)) return membership;
    const bool working = session.status == AgentActivity::working || session.status == AgentActivity::workingBackground;
    if ((working || inFinishingGrace) && !session.manuallyDone) membership.insert(PanelTab::working);
    if (pending) membership.insert(PanelTab::pending);
    if (presentedDone) membership.insert(PanelTab::done);
    if (marked) membership.insert(PanelTab::priority);
    return membership;
}

PresentedSession derive(const SessionSnapshot& session, TimePoint now) {
    // Computed once and shared, so that word, circle, tabs and rest phase cannot disagree about
    // whether the card is done.
    const bool presentedDone = isPresentedDone(session);
    PresentedSession presented;
    presented.word = word(session, presentedDone);
    presented.circle = circle(session, presentedDone);
    presented.isPresentedDone = presentedDone;
    presented.countsAsActive = countsAsActive(session);
    presented.tabMembership =
        tabs(session, presentedDone, isInFinishingGrace(session, now),
             sessionRestPhase(session, presentedDone) == SessionRestPhase::pending, session.parked);
    return presented;
}

} // namespace torvel::PanelPresentation
