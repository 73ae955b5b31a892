#pragma once

#include "TorvelCore/Organization/Presentation/PresentedSession.h"
#include "TorvelCore/Panel/PanelTerm.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>

// How the panel presents one session, as pure rules shared by the cards, the store and the
// intents feed so that they all agree.
namespace torvel::PanelPresentation {

// The user's Done stands while no ask is open.
bool manualDoneStands(const SessionSnapshot& session);

// A standing manual Done, else the done seal over the session's own git facts.
bool isPresentedDone(const SessionSnapshot& session);

// The card's state word; none while an ask is open and for a Cowork task whose state does not
// come from its audit log. Pass `isPresentedDone` of the same session as `presentedDone`.
std::optional<PanelTerm> word(const SessionSnapshot& session, bool presentedDone);

// No circle after a sealed exit; a tick for the user's Done, a seal for the done seal.
PresentedCircle circle(const SessionSnapshot& session, bool presentedDone);

// Asking cards, and working ones the user did not mark done.
bool countsAsActive(const SessionSnapshot& session);

// The status the summary counts: idle under a standing manual Done.
AgentActivity summaryActivity(const SessionSnapshot& session);

// A finish that still counts as working: an unsuppressed flare younger than five seconds.
bool isInFinishingGrace(const SessionSnapshot& session, TimePoint now);

// Whether the card can be under any tab at all.
bool isInAnyTab(const SessionSnapshot& session);

// The tabs the card is under, from the facts the caller worked out.
std::set<PanelTab> tabs(const SessionSnapshot& session, bool presentedDone, bool inFinishingGrace, bool pending,
                        bool marked);

PresentedSession derive(const SessionSnapshot& session, TimePoint now);

} // namespace torvel::PanelPresentation
