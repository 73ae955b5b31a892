#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <vector>

namespace torvel::ReminderClock {

// Seconds after its due time past which a reminder that rang counts as late.
inline constexpr double lateAfter = 60;

// The cards whose reminder is due at `now` and has not rung: earliest due time first, equal due
// times by session id.
std::vector<std::string> due(const std::map<std::string, SessionSnapshot>& sessions, TimePoint now);

// Whether the reminder rang more than `lateAfter` after it was due; ringing early is never late.
bool isLate(TimePoint dueAt, TimePoint firedAt);

} // namespace torvel::ReminderClock
