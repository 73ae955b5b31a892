#pragma once

#include "Torvel/Persistence/SweptSession.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// The swept sessions kept across restarts in the user defaults, keyed as the store keys its
// cards. The store owns the map and every change to it; this only reads, writes and bounds it.
// Main thread only.
namespace torvel::SweptSessionMemory {

inline constexpr std::string_view defaultsKey = "sweptSessions";
inline constexpr std::size_t capacity = 128;

using Records = std::map<std::string, SweptSession>;

// A record that does not read is passed over, so one bad entry never frees every swept session
// to come back; a value that is not a JSON object reads as none.
Records load(const UserDefaults& defaults);
// An empty map removes the value.
void save(const Records& records, UserDefaults& defaults);
// The 128 swept most recently; a map within the bound comes back as it is.
Records bounded(const Records& records);

} // namespace torvel::SweptSessionMemory
