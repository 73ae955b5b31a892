#pragma once

#include "TorvelCore/Liveness/IdleSweepTake.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>

namespace torvel::IdleSweepRule {

inline constexpr std::int64_t unwatchedMinutes = 10;

// An idle local card the user has not kept: not archived, parked, done by hand or as presented,
// exit-sealed, reminded, a standing stall, listed only by Claude's agent list, nor a Cowork task
// or Claude chat (their own integrations own them).
bool mayConsider(const SessionSnapshot& card);
// Whole minutes since the last activity, towards zero (a future activity gives a negative count).
std::int64_t idleMinutes(TimePoint lastActivity, TimePoint now);
// The user timeout (0 or less: off) takes any card; a card without a watch that is not a local
// Codex terminal card also goes after ten minutes.
IdleSweepTake candidate(std::int64_t timeoutMinutes, std::int64_t idleMinutes, bool monitored, bool localCodex);

} // namespace torvel::IdleSweepRule
