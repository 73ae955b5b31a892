#pragma once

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

} // namespace torvel::PanelPresentation
