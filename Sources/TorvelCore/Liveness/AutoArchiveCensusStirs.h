#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <string>
#include <string_view>

// The last stir of each card known only from Claude Code's agent list, kept across restarts in the
// user defaults by the agent's own session id, so the tidy clock does not archive it too early.
namespace torvel::AutoArchiveCensusStirs {

inline constexpr std::string_view defaultsKey = "autoArchiveCensusStirs";
inline constexpr double keptSeconds = 604'800;  // seven days

using Stirs = std::map<std::string, TimePoint>;

// Missing or unreadable data reads as no stirs; reading never prunes.
Stirs load(const UserDefaults& defaults);
// The stirs at most seven days older than `now` (later ones stay).
Stirs prune(const Stirs& stirs, TimePoint now);
// Keeps the later of the stored and the given time, prunes against the given time and writes only
// when something changed. An empty key does nothing.
void record(std::string_view key, TimePoint at, UserDefaults& defaults);
// A card known only from the agent list keeps its stir when the user brings it back (an undo, a
// restore from the archive): under its provider session id, when it has one and a stir.
void recordIfCensusOnly(const SessionSnapshot& card, UserDefaults& defaults);

} // namespace torvel::AutoArchiveCensusStirs
