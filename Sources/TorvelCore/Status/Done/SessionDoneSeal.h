#pragma once

#include "TorvelCore/Git/SessionGitFacts.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <optional>

namespace torvel {

// The card's last turn ended with nothing left over: seen to end, not interrupted, no failure,
// no dead subagents, no open asks and no limit stall.
bool sessionEndedLastTurnCleanly(const SessionSnapshot& session);

// Whether the panel treats the card's work as sealed done.
bool sessionDoneSeal(const SessionSnapshot& session, const std::optional<SessionGitFacts>& git);

} // namespace torvel
