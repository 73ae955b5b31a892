#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <vector>

namespace torvel::ReminderClock {

// The cards whose reminder is due at `now` and has not rung: earliest due time first, equal due
// times by session id.
std::vector<std::string> due(const std::map<std::string, SessionSnapshot>& sessions, TimePoint now);

} // namespace torvel::ReminderClock
