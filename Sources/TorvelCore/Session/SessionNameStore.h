#pragma once

#include "TorvelCore/Session/SessionNameClaimant.h"
#include "TorvelCore/Session/SessionNameRecord.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The names users gave their cards, one JSON blob under "sessionDisplayNames" keyed by where each
// named card sits. Every operation reads the defaults afresh; nothing is cached.
namespace SessionNameStore {

inline constexpr std::string_view defaultsKey = "sessionDisplayNames";

using Records = std::map<std::string, SessionNameRecord>;

// Empty when absent, not bytes, or when any record does not read.
Records all(const UserDefaults& defaults);
std::optional<SessionNameRecord> record(const std::string& forKey, const UserDefaults& defaults);
void write(const Records& records, UserDefaults& defaults);
// Writes only when the key was stored.
void clear(const std::string& key, UserDefaults& defaults);

// Which live card shows which record: session id to record key. A card's own record follows it
// anywhere; a record whose card is gone or inactive passes to the card now in its seat, when that
// card started after the name was written. No card and no key appears twice.
std::map<std::string, std::string> holders(const Records& of, const std::vector<SessionNameClaimant>& among);

} // namespace SessionNameStore

} // namespace torvel
