#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <string>

namespace torvel {

// Session id to the account id of the card's first (or latest) account observation.
std::map<std::string, std::string> sessionAccountMap(const std::map<std::string, SessionSnapshot>& sessions);
std::map<std::string, std::string> sessionAccountLatestMap(const std::map<std::string, SessionSnapshot>& sessions);

} // namespace torvel
