#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// A card that needs the user outranks a working one, which outranks the rest.
int activityRank(AgentActivity status);

// Needs the user, or works and was not marked done by hand.
bool countsAsActive(const SessionSnapshot& session);

// The shown card of the highest rank, the most recently active among equals.
std::optional<std::string> mostActiveSessionId(const std::map<std::string, SessionSnapshot>& sessions,
                                               const std::set<std::string>& hidden);

} // namespace torvel
